/*
 * Turns the display record into JSON text and back. Reading starts from a record of defaults and
 * replaces each member only when its own value passes its check, so one bad member does not cost
 * the others. Every complaint goes into one list, which is joined into a single line at the end
 * for the caller that asked for it.
 */
#include "settings/GameConfig.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace {

constexpr std::string_view BOM = "\xEF\xBB\xBF";

// A resolution member: −1, or a code of the member's mode; a code of the other mode maps to the same
// size in this one.
bool ReadCode(const nlohmann::json& doc, const char* name, bool fullScreenMode, int& out,
              std::vector<std::string>& problems) {
    // On a false return `out` is untouched, which leaves the default that FromJson put there.
    auto it = doc.find(name);
    if (it == doc.end()) {
        problems.push_back(std::string(name) + " missing");
        return false;
    }
    // A value written as 1.0 is a floating-point number to the parser and is refused here too.
    if (!it->is_number_integer()) {
        problems.push_back(std::string(name) + " is not a whole number");
        return false;
    }
    const long long code = it->get<long long>();
    // Tested before the table, which has no entry for −1.
    if (code == E_FULLSCREEN_HIGHEST) {
        out = E_FULLSCREEN_HIGHEST;
        return true;
    }
    // The range is tested before the cast to int, so a huge number cannot wrap round to a valid
    // code. Codes 6 to 9 pass the range but are in no entry, so the lookup refuses them.
    auto entry = code >= -1 && code <= 15 ? ResolutionOf(static_cast<int>(code)) : std::nullopt;
    if (!entry) {
        problems.push_back(std::string(name) + " " + std::to_string(code) + " is no resolution code");
        return false;
    }
    // In the full-screen member a 1 (1280 X 720 windowed) becomes 11, reported as "1 read as 11";
    // the member still counts as read.
    out = fullScreenMode ? entry->fullScreen : entry->windowed;
    if (out != code) {
        problems.push_back(std::string(name) + " " + std::to_string(code) + " read as " +
                           std::to_string(out));
    }
    return true;
}

} // namespace

std::string GameConfig::ToJson() const {
    // The ordered variant keeps the order of insertion; the plain json type would sort the names.
    nlohmann::ordered_json j;
    j["FullScreenResolution"] = FullScreenResolution;
    j["WindowScreenResolution"] = WindowScreenResolution;
    j["FullScreen"] = FullScreen;
    return j.dump(4) + "\n";
}

GameConfig GameConfig::FromJson(std::string_view text, std::string* problem) {
    if (text.starts_with(BOM)) {
        text.remove_prefix(BOM.size());
    }
    GameConfig config;
    std::vector<std::string> problems;
    // With exceptions turned off, broken text gives a discarded value, tested below, and nothing
    // is thrown.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        problems.push_back("not a JSON object");
    } else {
        ReadCode(doc, "FullScreenResolution", true, config.FullScreenResolution, problems);
        ReadCode(doc, "WindowScreenResolution", false, config.WindowScreenResolution, problems);
        if (auto it = doc.find("FullScreen"); it != doc.end() && it->is_boolean()) {
            config.FullScreen = it->get<bool>();
        } else {
            // `it` is still in scope in this branch and tells an absent member from one of the
            // wrong type.
            problems.push_back(it == doc.end() ? "FullScreen missing" : "FullScreen is not true or false");
        }
    }
    if (problem) {
        problem->clear();
        for (const std::string& p : problems) {
            *problem += (problem->empty() ? "" : "; ") + p;
        }
    }
    return config;
}
