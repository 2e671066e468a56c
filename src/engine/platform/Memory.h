#pragma once
// The allocator's side of a phone's memory budget: big blocks (decoded pictures) go back to the system
// when freed, and freed memory is returned after a large release.

namespace vz::Memory {

/// Sets the allocator up once at start: blocks of half a megabyte and more are mapped on their own.
void ConfigureAllocator();
/// Gives memory that was freed back to the system (after pictures are released).
void ReturnFreed();

} // namespace vz::Memory
