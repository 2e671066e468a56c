#pragma once
// The embedded default: one SQLite file in the data folder, private to the service's user.
#include <mutex>

#include "ServiceKeys.h"
#include "UserStore.h"

struct sqlite3;
struct sqlite3_stmt;

class SqliteUserStore final : public UserStore {
public:
    SqliteUserStore() = default;
    ~SqliteUserStore() override;
    SqliteUserStore(const SqliteUserStore&) = delete;
    SqliteUserStore& operator=(const SqliteUserStore&) = delete;

    /// Creates the file (mode 0600; SQLite gives its journal the same) or opens it. Older files kept
    /// the birth date in the clear: it is sealed in place and the old pages are wiped.
    bool Open(const std::string& file, const ServiceKeys& keys, std::string& error);

    std::optional<StoredUser> FindByToken(const std::string& token) override;
    std::optional<std::string> InsertOrFind(const std::string& token, const std::string& idHash,
                                            const std::string& sealedBirthDate) override;
    bool Ping() override;

private:
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* byToken_ = nullptr;
    sqlite3_stmt* byHash_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
};
