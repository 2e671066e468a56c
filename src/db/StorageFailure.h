#pragma once
// What a failed database operation means for the player.
#include <exception>

enum class eStorageFailure {
    Other,    // anything else: damaged data, a bug
    DiskFull, // no space left on the device
    ReadOnly, // the file or its folder cannot be written
    Busy,     // another program held the file past the busy timeout
};

/// Classifies a failure thrown by the database layer (by SQLite's result code when it carries one).
eStorageFailure StorageFailureOf(const std::exception& e);
