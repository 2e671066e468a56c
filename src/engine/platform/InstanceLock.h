#pragma once
// One running game per data folder: an advisory lock on a file in it, held until the process ends.
#include <filesystem>

namespace vz::InstanceLock {

enum class eResult {
    Acquired,      // this process now holds the folder
    HeldElsewhere, // another running process holds it
    Unavailable,   // the lock file cannot be made (an unwritable folder): nothing to protect
};

/// Takes the lock on `file` (created when missing) without waiting. The lock is released only when
/// the process ends, however it ends.
eResult Acquire(const std::filesystem::path& file);

} // namespace vz::InstanceLock
