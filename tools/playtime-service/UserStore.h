#pragma once
// The service's users in SQLite: token, keyed hash of the ID number, birth date. No name and no ID
// number are stored.
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

struct StoredUser {
    std::string token;
    std::string birthDate; // "YYYY-MM-DD"
};

class UserStore {
public:
    UserStore() = default;
    ~UserStore();
    UserStore(const UserStore&) = delete;
    UserStore& operator=(const UserStore&) = delete;

    bool Open(const std::string& file, std::string& error);

    std::optional<StoredUser> FindByToken(const std::string& token);
    std::optional<StoredUser> FindByIdHash(const std::string& idHash);
    bool Insert(const std::string& token, const std::string& idHash, const std::string& birthDate);

private:
    std::optional<StoredUser> FindBy(sqlite3_stmt* statement, const std::string& value);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* byToken_ = nullptr;
    sqlite3_stmt* byHash_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
};
