/*
 * Fills a ServiceConfig from the data folder, replacing earlier messages and holidays; a missing
 * file counts as empty, while a config.json that is not an object stops the load.
 */
#include "ServiceConfig.h"

#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

bool ServiceConfig::Load(const std::filesystem::path& dataDir, ServiceConfig& out, std::string& error) {
    std::error_code ec;
    // The error code is not examined here, because chmod below fails when the folder does not
    // exist.
    std::filesystem::create_directories(dataDir, ec);
    // The folder holds the users' tokens (bearer credentials): its owner only, older folders included.
    if (::chmod(dataDir.c_str(), 0700) != 0) {
        error = "cannot use the data folder " + dataDir.string();
        return false;
    }
    const auto file = dataDir / "config.json";
    nlohmann::json doc = nlohmann::json::object();
    if (std::ifstream in(file); in) {
        doc = nlohmann::json::parse(in, nullptr, false);
        // Covers broken JSON as well: without exceptions the parser returns a discarded value,
        // which is no object.
        if (!doc.is_object()) {
            error = file.string() + ": not a JSON object";
            return false;
        }
    }
    out.messages.clear();
    if (doc.contains("messages") && doc["messages"].is_object()) {
        for (const auto& [name, value] : doc["messages"].items()) {
            if (value.is_string() && !value.get<std::string>().empty()) {
                out.messages[name] = value.get<std::string>();
            }
        }
    }
    out.holidays.clear();
    std::ifstream holidays(dataDir / "holidays.txt");
    std::string line;
    while (std::getline(holidays, line)) {
        if (const auto hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream words(line);
        std::string day;
        // Only the first word before a # counts, so "2026-10-01 autumn # note" adds 2026-10-01.
        if (words >> day) {
            out.holidays.insert(day);
        }
    }
    return true;
}
