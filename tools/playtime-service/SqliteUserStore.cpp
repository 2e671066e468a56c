/*
 * Keeps the users in one SQLite file: a token, the hash of the ID number and the sealed birth
 * date. Open must succeed before the other calls; it restricts the file's mode, creates the table,
 * converts an older layout and prepares three statements. FindByToken and InsertOrFind reuse these
 * statements on the one connection, so mutex_ is held from binding to the final reset.
 */
#include "SqliteUserStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

namespace {

// Takes several statements separated by semicolons and stops at the first that fails; the earlier
// ones stay in effect unless a transaction is open.
bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        error = std::string("the database refused: ") + (message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool HasColumn(sqlite3* db, const char* table, const char* column) {
    sqlite3_stmt* info = nullptr;
    const std::string sql = std::string("PRAGMA table_info(") + table + ")";
    bool found = false;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &info, nullptr) == SQLITE_OK) {
        while (sqlite3_step(info) == SQLITE_ROW) {
            found =
                found || std::string(reinterpret_cast<const char*>(sqlite3_column_text(info, 1))) == column;
        }
    }
    sqlite3_finalize(info);
    return found;
}

std::string Text(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // SQL NULL comes back as a null pointer, from which a std::string must not be built.
    return text ? text : "";
}

void Bind(sqlite3_stmt* statement, int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may end before the statement
    // runs. Parameters count from 1, the columns in Text from 0.
    sqlite3_bind_text(statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

// Rewrites a file of the first layout (birth_date in the clear) in one transaction.
bool SealBirthDates(sqlite3* db, const ServiceKeys& keys, std::string& error) {
    if (!Exec(db, "BEGIN IMMEDIATE; ALTER TABLE users ADD COLUMN birth_sealed TEXT;", error)) {
        return false;
    }
    sqlite3_stmt* rows = nullptr;
    sqlite3_stmt* update = nullptr;
    bool ok =
        sqlite3_prepare_v2(db, "SELECT token, birth_date FROM users", -1, &rows, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "UPDATE users SET birth_sealed = ? WHERE token = ?", -1, &update, nullptr) ==
            SQLITE_OK;
    while (ok && sqlite3_step(rows) == SQLITE_ROW) {
        const std::string sealed = keys.Seal(Text(rows, 1));
        Bind(update, 1, sealed);
        Bind(update, 2, Text(rows, 0));
        // Seal returns an empty string on failure; the row is then not written and the loop ends.
        ok = !sealed.empty() && sqlite3_step(update) == SQLITE_DONE;
        sqlite3_reset(update);
    }
    sqlite3_finalize(rows);
    sqlite3_finalize(update);
    if (!ok) {
        error = std::string("cannot seal the stored birth dates: ") + sqlite3_errmsg(db);
        // Undoes the added column too, so the next Open finds birth_date again and starts over.
        // error keeps the first reason unless the rollback fails as well.
        Exec(db, "ROLLBACK", error);
        return false;
    }
    // The clear dates must not linger in free pages or the journal either.
    return Exec(db, "ALTER TABLE users DROP COLUMN birth_date; COMMIT;", error) &&
           Exec(db, "PRAGMA wal_checkpoint(TRUNCATE); VACUUM; PRAGMA wal_checkpoint(TRUNCATE);", error);
}

} // namespace

// Statements go first: sqlite3_close refuses to close a connection that still has some.
SqliteUserStore::~SqliteUserStore() {
    sqlite3_finalize(byToken_);
    sqlite3_finalize(byHash_);
    sqlite3_finalize(insert_);
    sqlite3_close(db_);
}

bool SqliteUserStore::Open(const std::string& file, const ServiceKeys& keys, std::string& error) {
    // Tokens are bearer credentials: the file is its owner's only, and SQLite creates the journal and
    // the shared-memory file with the database file's mode.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot open " + file;
        return false;
    }
    ::fchmod(fd, 0600);
    ::close(fd);
    // Files left by an earlier run keep their old mode, so they are set here; a missing one is
    // simply passed over.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        ::chmod((file + suffix).c_str(), 0600);
    }
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, and the message is read
        // from it.
        error = "cannot open " + file + ": " + sqlite3_errmsg(db_);
        return false;
    }
    // Set before the first statement, so that these too wait up to 5 seconds for another
    // connection's lock.
    sqlite3_busy_timeout(db_, 5000);
    if (!Exec(db_,
              "PRAGMA journal_mode=WAL; PRAGMA secure_delete=ON;"
              "CREATE TABLE IF NOT EXISTS users (token TEXT PRIMARY KEY, id_hash TEXT NOT NULL UNIQUE,"
              " birth_sealed TEXT, created INTEGER NOT NULL DEFAULT (strftime('%s','now')));",
              error)) {
        error = "cannot prepare " + file + ": " + error;
        return false;
    }
    // CREATE TABLE IF NOT EXISTS leaves an older table as it is, so the column shows the layout.
    // The conversion must precede the statements below, which name birth_sealed.
    if (HasColumn(db_, "users", "birth_date") && !SealBirthDates(db_, keys, error)) {
        return false;
    }
    if (sqlite3_prepare_v2(db_, "SELECT token, birth_sealed FROM users WHERE token = ?", -1, &byToken_,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "SELECT token FROM users WHERE id_hash = ?", -1, &byHash_, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(db_,
                           "INSERT INTO users (token, id_hash, birth_sealed) VALUES (?, ?, ?)"
                           " ON CONFLICT (id_hash) DO NOTHING",
                           -1, &insert_, nullptr) != SQLITE_OK) {
        error = std::string("cannot prepare the statements: ") + sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

std::optional<StoredUser> SqliteUserStore::FindByToken(const std::string& token) {
    std::lock_guard lock(mutex_);
    sqlite3_reset(byToken_);
    Bind(byToken_, 1, token);
    std::optional<StoredUser> user;
    // No such token and a failed query both give nullopt. The birth date is returned still sealed.
    if (sqlite3_step(byToken_) == SQLITE_ROW) {
        user = StoredUser{Text(byToken_, 0), Text(byToken_, 1)};
    }
    // Ends the read; a statement left on its row would hold its snapshot of the database open.
    sqlite3_reset(byToken_);
    return user;
}

std::optional<std::string> SqliteUserStore::InsertOrFind(const std::string& token, const std::string& idHash,
                                                         const std::string& sealedBirthDate) {
    std::lock_guard lock(mutex_);
    sqlite3_reset(insert_);
    Bind(insert_, 1, token);
    Bind(insert_, 2, idHash);
    Bind(insert_, 3, sealedBirthDate);
    // DONE also comes when the hash already existed and nothing was written. A clash of the token
    // itself is not covered by the ON CONFLICT clause and gives nullopt.
    const bool inserted = sqlite3_step(insert_) == SQLITE_DONE;
    sqlite3_reset(insert_);
    if (!inserted) {
        return std::nullopt;
    }
    // Reads back the token that counts: a first call with token A and hash H returns A, and a
    // later one with B and H returns A as well.
    sqlite3_reset(byHash_);
    Bind(byHash_, 1, idHash);
    std::optional<std::string> found;
    if (sqlite3_step(byHash_) == SQLITE_ROW) {
        found = Text(byHash_, 0);
    }
    sqlite3_reset(byHash_);
    return found;
}

bool SqliteUserStore::Ping() {
    // Waits behind a running query, since the connection is shared.
    std::lock_guard lock(mutex_);
    return sqlite3_exec(db_, "SELECT 1", nullptr, nullptr, nullptr) == SQLITE_OK;
}
