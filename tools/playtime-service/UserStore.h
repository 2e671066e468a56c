#pragma once
// Where the service keeps its users: a token, the keyed hash of the ID number (one user per person)
// and the sealed birth date. No name, no ID number and no birth date in the clear are stored.
#include <memory>
#include <optional>
#include <string>

#include "ServiceKeys.h"

struct StoredUser {
    std::string token;
    std::string sealedBirthDate; // ServiceKeys::Seal of "YYYY-MM-DD"
};

class UserStore {
public:
    virtual ~UserStore() = default;

    virtual std::optional<StoredUser> FindByToken(const std::string& token) = 0;
    /// Adds the person unless the hash is known; either way the person's token. The database's unique
    /// constraint decides between concurrent first registrations (from any number of processes).
    /// nullopt when the database fails.
    virtual std::optional<std::string> InsertOrFind(const std::string& token, const std::string& idHash,
                                                    const std::string& sealedBirthDate) = 0;
    /// The database answers (the health check).
    virtual bool Ping() = 0;

    /// "postgresql://…" (or "postgres://…", or "host=… dbname=…") opens PostgreSQL; anything else is
    /// the path of an SQLite file.
    static std::unique_ptr<UserStore> Open(const std::string& database, const ServiceKeys& keys,
                                           std::string& error);
};
