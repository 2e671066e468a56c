#pragma once
// The service's data folder: config.json (optional replacement texts for the kit), holidays.txt (one
// YYYY-MM-DD a line) and, with the embedded database, users.db. The key lives apart (ServiceKeys).
#include <filesystem>
#include <map>
#include <set>
#include <string>

struct ServiceConfig {
    std::map<std::string, std::string> messages; // "Message" member of every answer, when not empty
    std::set<std::string> holidays;              // "2026-10-01"

    /// Reads the folder's files (both optional), creating the folder readable by its owner only.
    /// On failure `error` says why.
    static bool Load(const std::filesystem::path& dataDir, ServiceConfig& out, std::string& error);
};
