#pragma once
// Users in PostgreSQL (libpq), shared by any number of service processes: the unique constraint on the
// ID hash keeps one user per person whichever process registers first.
#include <condition_variable>
#include <mutex>
#include <vector>

#include "UserStore.h"

struct pg_conn;

class PostgresUserStore final : public UserStore {
public:
    /// Connections kept open; a request waits for a free one.
    static constexpr int DEFAULT_CONNECTIONS = 8;

    PostgresUserStore() = default;
    ~PostgresUserStore() override;
    PostgresUserStore(const PostgresUserStore&) = delete;
    PostgresUserStore& operator=(const PostgresUserStore&) = delete;

    /// Connects and creates the table when it is missing.
    bool Open(const std::string& conninfo, int connections, std::string& error);

    std::optional<StoredUser> FindByToken(const std::string& token) override;
    std::optional<std::string> InsertOrFind(const std::string& token, const std::string& idHash,
                                            const std::string& sealedBirthDate) override;
    bool Ping() override;

private:
    class Lease;
    pg_conn* Acquire();
    void Release(pg_conn* connection);
    /// A broken connection (server restarted) is opened again before use.
    bool Usable(pg_conn*& connection);
    bool Prepare(pg_conn* connection, std::string& error);

    std::string conninfo_;
    std::mutex mutex_;
    std::condition_variable released_;
    std::vector<pg_conn*> free_;
    std::vector<pg_conn*> all_;
};
