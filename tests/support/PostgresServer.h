#pragma once
// A throw-away PostgreSQL server for tests and benchmarks: initdb and pg_ctl in a temporary folder,
// reached through a Unix socket in that folder, stopped and removed at the end. The server refuses to
// run as root, so under root it runs as the unprivileged user "nobody".
#include <filesystem>
#include <optional>
#include <string>

#include "support/TempDir.h"

namespace vz::test {

class PostgresServer {
public:
    /// The folder of initdb and pg_ctl, when a server is installed.
    static std::optional<std::filesystem::path> BinDir();

    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    bool ok() const { return ok_; }
    /// Why it did not start (with the server's log).
    const std::string& why() const { return why_; }
    /// A libpq URL for the server's "postgres" database.
    std::string Url() const;
    /// Runs SQL through psql; false with the output in `why` on failure.
    bool Sql(const std::string& sql, std::string* output = nullptr) const;

private:
    std::string Run(const std::string& command, int& code) const;

    TempDir dir_;
    std::filesystem::path bin_;
    std::string asUser_; // "runuser -u nobody --" under root
    bool ok_ = false;
    std::string why_;
};

} // namespace vz::test
