/*
 * Keeps users in an SQLite file, found by token or by ID hash. Open must succeed before any other
 * call, as it prepares the three statements that are reused from then on. One mutex guards them,
 * because a statement holds its bound values and current row.
 */
#include "UserStore.h"

#include <sqlite3.h>

// Statements go before the connection, since sqlite3_close refuses while any remain. Null pointers
// are accepted, so this also works after an Open that failed halfway.
UserStore::~UserStore() {
    sqlite3_finalize(byToken_);
    sqlite3_finalize(byHash_);
    sqlite3_finalize(insert_);
    sqlite3_close(db_);
}

bool UserStore::Open(const std::string& file, std::string& error) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
        error = "cannot open " + file + ": " + sqlite3_errmsg(db_);
        return false;
    }
    // IF NOT EXISTS lets an existing database open unchanged. UNIQUE on id_hash holds each person
    // to one row, and Register relies on it when two first registrations meet.
    const char* schema =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE IF NOT EXISTS users (token TEXT PRIMARY KEY, id_hash TEXT NOT NULL UNIQUE,"
        " birth_date TEXT NOT NULL, created INTEGER NOT NULL DEFAULT (strftime('%s','now')));";
    char* message = nullptr;
    if (sqlite3_exec(db_, schema, nullptr, nullptr, &message) != SQLITE_OK) {
        error = std::string("cannot prepare the database: ") + (message ? message : "");
        // The message is allocated by SQLite and must be released with its own function.
        sqlite3_free(message);
        return false;
    }
    // Both lookups select the same columns in the same order, so FindBy can read either result.
    if (sqlite3_prepare_v2(db_, "SELECT token, birth_date FROM users WHERE token = ?", -1, &byToken_,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "SELECT token, birth_date FROM users WHERE id_hash = ?", -1, &byHash_,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "INSERT INTO users (token, id_hash, birth_date) VALUES (?, ?, ?)", -1,
                           &insert_, nullptr) != SQLITE_OK) {
        error = std::string("cannot prepare the statements: ") + sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

// At most one row can match, as both searched columns are unique, so a single step is enough. An
// error looks like an absent user: nullopt.
std::optional<StoredUser> UserStore::FindBy(sqlite3_stmt* statement, const std::string& value) {
    std::lock_guard lock(mutex_);
    sqlite3_reset(statement);
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the binding does not depend on the
    // caller's string.
    sqlite3_bind_text(statement, 1, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    std::optional<StoredUser> user;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        user = StoredUser{reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                          reinterpret_cast<const char*>(sqlite3_column_text(statement, 1))};
    }
    // Only after the columns are read, because their pointers end with the reset. It also ends the
    // read, so no old snapshot stays open.
    sqlite3_reset(statement);
    return user;
}

std::optional<StoredUser> UserStore::FindByToken(const std::string& token) {
    return FindBy(byToken_, token);
}

std::optional<StoredUser> UserStore::FindByIdHash(const std::string& idHash) {
    return FindBy(byHash_, idHash);
}

// A duplicate and a disk error both return false; the caller must look the hash up to tell them
// apart. The created column fills itself from its default.
bool UserStore::Insert(const std::string& token, const std::string& idHash, const std::string& birthDate) {
    std::lock_guard lock(mutex_);
    sqlite3_reset(insert_);
    sqlite3_bind_text(insert_, 1, token.data(), static_cast<int>(token.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_, 2, idHash.data(), static_cast<int>(idHash.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_, 3, birthDate.data(), static_cast<int>(birthDate.size()), SQLITE_TRANSIENT);
    const bool ok = sqlite3_step(insert_) == SQLITE_DONE;
    sqlite3_reset(insert_);
    return ok;
}
