/*
 * Stores users in PostgreSQL through a fixed pool of connections. Open has to succeed first: it
 * connects, creates the table, prepares the statements and fills the free list. After that an
 * operation borrows a connection through a Lease, runs its query, and gives the connection back
 * when the scope ends. The mutex guards the free list, while all_ keeps the connections for the
 * final cleanup. Failures reach callers as nullopt or false.
 */
#include "PostgresUserStore.h"

#include <libpq-fe.h>

namespace {

// Owns one libpq result and clears it at the end of the scope; PQclear accepts null. A copy would
// clear the same result twice, so keep it local.
struct Result {
    PGresult* result;
    ~Result() { PQclear(result); }
    bool Ok(ExecStatusType expected) const { return result && PQresultStatus(result) == expected; }
};

// The UNIQUE on id_hash is what ON CONFLICT (id_hash) relies on. IF NOT EXISTS leaves an existing
// table as it is, so a column added here does not reach databases already in use.
const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS users (token TEXT PRIMARY KEY, id_hash TEXT NOT NULL UNIQUE,"
    " birth_sealed TEXT NOT NULL, created BIGINT NOT NULL DEFAULT extract(epoch FROM now())::bigint)";

} // namespace

// Ties a borrowed connection to a scope, so early returns give it back too. Declare it before any
// Result: locals are destroyed in reverse order, and the result is then cleared before another
// thread can get the connection.
class PostgresUserStore::Lease {
public:
    explicit Lease(PostgresUserStore& store) : store_(store), connection_(store.Acquire()) {}
    ~Lease() { store_.Release(connection_); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    // May reconnect, and so may take time. On null the connection still returns to the pool, where
    // a later borrower tries again.
    pg_conn* get() { return store_.Usable(connection_) ? connection_ : nullptr; }

private:
    PostgresUserStore& store_;
    pg_conn* connection_;
};

// Walks all_ rather than free_, because a connection that failed in Open is only in the former. No
// operation may still be running.
PostgresUserStore::~PostgresUserStore() {
    for (pg_conn* connection : all_) {
        PQfinish(connection);
    }
}

// Prepared statements belong to one server session, so this runs for new connections and again
// after a reset.
bool PostgresUserStore::Prepare(pg_conn* connection, std::string& error) {
    // For a new person the insert returns $1, and the second SELECT adds nothing because it reads
    // the snapshot from before the insert. For a known person the insert returns nothing and the
    // SELECT gives the stored token.
    const struct {
        const char* name;
        const char* sql;
        int parameters;
    } statements[] = {
        {"by_token", "SELECT token, birth_sealed FROM users WHERE token = $1", 1},
        // One statement: the conflict on the constraint, not a check before, decides the winner.
        {"insert_or_find",
         "WITH inserted AS (INSERT INTO users (token, id_hash, birth_sealed) VALUES ($1, $2, $3)"
         " ON CONFLICT (id_hash) DO NOTHING RETURNING token)"
         " SELECT token FROM inserted UNION ALL SELECT token FROM users WHERE id_hash = $2",
         3},
    };
    for (const auto& s : statements) {
        Result prepared{PQprepare(connection, s.name, s.sql, s.parameters, nullptr)};
        if (!prepared.Ok(PGRES_COMMAND_OK)) {
            error = std::string("cannot prepare the statements: ") + PQerrorMessage(connection);
            return false;
        }
    }
    return true;
}

bool PostgresUserStore::Open(const std::string& conninfo, int connections, std::string& error) {
    conninfo_ = conninfo;
    for (int i = 0; i < connections; ++i) {
        pg_conn* connection = PQconnectdb(conninfo.c_str());
        // Recorded before the status check, since libpq wants PQfinish even for a connection that
        // failed.
        all_.push_back(connection);
        if (PQstatus(connection) != CONNECTION_OK) {
            error = std::string("cannot connect to PostgreSQL: ") + PQerrorMessage(connection);
            return false;
        }
        // The table must exist before Prepare, as the server checks the statements against it; one
        // connection is enough for that.
        if (i == 0) {
            // Concurrent first starts of several instances: the loser's CREATE may still fail once.
            Result schema{PQexec(connection, SCHEMA)};
            if (!schema.Ok(PGRES_COMMAND_OK)) {
                Result again{PQexec(connection, SCHEMA)};
                if (!again.Ok(PGRES_COMMAND_OK)) {
                    error = std::string("cannot create the users table: ") + PQerrorMessage(connection);
                    return false;
                }
            }
        }
        if (!Prepare(connection, error)) {
            return false;
        }
        // Only prepared connections become available. The mutex is not taken here, so Open must
        // finish before other threads use the store.
        free_.push_back(connection);
    }
    return true;
}

pg_conn* PostgresUserStore::Acquire() {
    std::unique_lock lock(mutex_);
    // The condition is tested again after waking, which covers spurious wake-ups and a connection
    // already taken by another thread. With 8 connections, a ninth simultaneous caller waits here.
    released_.wait(lock, [this] { return !free_.empty(); });
    pg_conn* connection = free_.back();
    free_.pop_back();
    return connection;
}

void PostgresUserStore::Release(pg_conn* connection) {
    {
        std::lock_guard lock(mutex_);
        free_.push_back(connection);
    }
    // Notifies after the lock is gone, so the woken thread does not run straight into a held
    // mutex.
    released_.notify_one();
}

bool PostgresUserStore::Usable(pg_conn*& connection) {
    if (PQstatus(connection) == CONNECTION_OK) {
        return true;
    }
    // A reset opens a new session without the old prepared statements, hence the Prepare that
    // follows.
    PQreset(connection);
    std::string error;
    return PQstatus(connection) == CONNECTION_OK && Prepare(connection, error);
}

std::optional<StoredUser> PostgresUserStore::FindByToken(const std::string& token) {
    Lease lease(*this);
    pg_conn* connection = lease.get();
    if (!connection) {
        return std::nullopt;
    }
    const char* values[] = {token.c_str()};
    Result found{PQexecPrepared(connection, "by_token", 1, values, nullptr, nullptr, 0)};
    if (!found.Ok(PGRES_TUPLES_OK) || PQntuples(found.result) == 0) {
        return std::nullopt;
    }
    return StoredUser{PQgetvalue(found.result, 0, 0), PQgetvalue(found.result, 0, 1)};
}

std::optional<std::string> PostgresUserStore::InsertOrFind(const std::string& token,
                                                           const std::string& idHash,
                                                           const std::string& sealedBirthDate) {
    Lease lease(*this);
    pg_conn* connection = lease.get();
    if (!connection) {
        return std::nullopt;
    }
    // The order follows $1 to $3 of the prepared statement.
    const char* values[] = {token.c_str(), idHash.c_str(), sealedBirthDate.c_str()};
    // The statement's snapshot may miss a row another transaction committed after it began (the
    // conflict waits for it, the SELECT does not see it): the second run sees it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Result row{PQexecPrepared(connection, "insert_or_find", 3, values, nullptr, nullptr, 0)};
        if (!row.Ok(PGRES_TUPLES_OK)) {
            return std::nullopt;
        }
        if (PQntuples(row.result) > 0) {
            // Copied into a string because the memory belongs to the result, which is cleared on
            // return.
            return std::string(PQgetvalue(row.result, 0, 0));
        }
    }
    return std::nullopt;
}

bool PostgresUserStore::Ping() {
    Lease lease(*this);
    pg_conn* connection = lease.get();
    if (!connection) {
        return false;
    }
    // A round trip to the server, since PQstatus only reports what the client side last noticed.
    Result one{PQexec(connection, "SELECT 1")};
    return one.Ok(PGRES_TUPLES_OK);
}
