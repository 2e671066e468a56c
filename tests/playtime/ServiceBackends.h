#pragma once
// The service's two user stores as test parameters: the embedded SQLite file and a real PostgreSQL
// server started once for the test program.
#include <gtest/gtest.h>

#include <string>

#include "support/PostgresServer.h"

namespace ptktest {

inline const char* const BACKENDS[] = {"sqlite", "postgresql"};

inline vz::test::PostgresServer& SharedPostgres() {
    static vz::test::PostgresServer server;
    return server;
}

/// For "postgresql": the URL of an empty database, or empty after GTEST_SKIP (no server installed) or
/// a failure (installed but not starting). For "sqlite": the given file.
inline std::string DatabaseFor(const std::string& backend, const std::string& sqliteFile) {
    if (backend != "postgresql") {
        return sqliteFile;
    }
    if (!vz::test::PostgresServer::BinDir()) {
        return {};
    }
    auto& server = SharedPostgres();
    if (!server.ok()) {
        ADD_FAILURE() << server.why();
        return {};
    }
    std::string out;
    if (!server.Sql("DROP TABLE IF EXISTS users", &out)) {
        ADD_FAILURE() << out;
        return {};
    }
    return server.Url();
}

#define PTK_SKIP_WITHOUT_POSTGRES(backend)                                                                   \
    if (std::string(backend) == "postgresql" && !vz::test::PostgresServer::BinDir())                         \
    GTEST_SKIP() << "no PostgreSQL server installed"

} // namespace ptktest
