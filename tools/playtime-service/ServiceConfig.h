#pragma once
// The service's data folder: config.json (the ID hashing key, generated at first start, and optional
// replacement texts for the kit), holidays.txt (one YYYY-MM-DD a line) and the user database.
#include <filesystem>
#include <map>
#include <set>
#include <string>

struct ServiceConfig {
    std::string hashKey;                         // raw bytes of the HMAC key
    std::map<std::string, std::string> messages; // "Message" member of every answer, when not empty
    std::set<std::string> holidays;              // "2026-10-01"

    /// Reads the folder's files, creating config.json with a new random key when it is missing.
    /// On failure `error` says why.
    static bool Load(const std::filesystem::path& dataDir, ServiceConfig& out, std::string& error);
};
