#pragma once
// Keeping a damaged file for inspection or recovery instead of overwriting or deleting it.
#include <filesystem>

namespace vz {

/// Renames `file` to `<file>.broken-<UTC timestamp>` (with "-2", "-3"… when that name is taken: an
/// earlier broken file is never overwritten) and flushes the folder. Returns the new name, or an
/// empty path when the file could not be moved.
std::filesystem::path MoveAsideAsBroken(const std::filesystem::path& file);

} // namespace vz
