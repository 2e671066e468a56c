/*
 * Picks the database behind the user store from the form of the connection text, opens it, and
 * hands back null with the reason in error when opening fails.
 */
#include "UserStore.h"

#include "PostgresUserStore.h"
#include "SqliteUserStore.h"

std::unique_ptr<UserStore> UserStore::Open(const std::string& database, const ServiceKeys& keys,
                                           std::string& error) {
    // rfind with position 0 is a prefix test, whereas dbname= may stand anywhere in the text.
    const bool postgres = database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0 ||
                          database.find("dbname=") != std::string::npos;
    if (postgres) {
        auto store = std::make_unique<PostgresUserStore>();
        if (!store->Open(database, PostgresUserStore::DEFAULT_CONNECTIONS, error)) {
            return nullptr;
        }
        return store;
    }
    auto store = std::make_unique<SqliteUserStore>();
    if (!store->Open(database, keys, error)) {
        return nullptr;
    }
    return store;
}
