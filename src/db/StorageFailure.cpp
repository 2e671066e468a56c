/*
 * Sorts an exception from the database layer into a coarse failure kind by its result code; one
 * that is not a SqliteException is Other.
 */
#include "db/StorageFailure.h"

#include "db/SqliteException.h"

#include <sqlite3.h>

eStorageFailure StorageFailureOf(const std::exception& e) {
    const auto* sqlite = dynamic_cast<const SqliteException*>(&e);
    if (!sqlite) {
        return eStorageFailure::Other;
    }
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, gives 517 &
    // 0xff = 5, SQLITE_BUSY.
    switch (sqlite->code() & 0xff) {
    case SQLITE_FULL:
        return eStorageFailure::DiskFull;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return eStorageFailure::Busy;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return eStorageFailure::ReadOnly;
    default:
        break;
    }
    // A write the system refused for lack of space.
    return sqlite->code() == SQLITE_IOERR_WRITE || sqlite->code() == SQLITE_IOERR_FSYNC
               ? eStorageFailure::DiskFull
               : eStorageFailure::Other;
}
