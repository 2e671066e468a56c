/*
 * Converts the display configuration to and from its JSON text and decides which dragged window
 * sizes are kept. Reading starts from a default GameConfig and overwrites only the members that
 * pass their checks, so one bad member does not cost the others. Failed checks and converted codes
 * add a line to a shared list, which FromJson joins into the caller's message at the end.
 */
#include "settings/GameConfig.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

namespace {

constexpr std::string_view BOM = "\xEF\xBB\xBF";

// A resolution member: −1, or a code of the member's mode; a code of the other mode maps to the same
// size in this one.
bool ReadCode(const nlohmann::json& doc, const char* name, bool fullScreenMode, int& out,
              std::vector<std::string>& problems) {
    // Each return of false leaves `out` as it was, which keeps the default the caller's GameConfig
    // started with.
    auto it = doc.find(name);
    if (it == doc.end()) {
        problems.push_back(std::string(name) + " missing");
        return false;
    }
    if (!it->is_number_integer()) {
        problems.push_back(std::string(name) + " is not a whole number");
        return false;
    }
    const long long code = it->get<long long>();
    if (code == E_FULLSCREEN_HIGHEST) {
        out = E_FULLSCREEN_HIGHEST;
        return true;
    }
    // The range is tested before the cast to int, because 4294967297 could otherwise turn into
    // code 1.
    auto entry = code >= -1 && code <= 15 ? ResolutionOf(static_cast<int>(code)) : std::nullopt;
    if (!entry) {
        problems.push_back(std::string(name) + " " + std::to_string(code) + " is no resolution code");
        return false;
    }
    out = fullScreenMode ? entry->fullScreen : entry->windowed;
    if (out != code) {
        problems.push_back(std::string(name) + " " + std::to_string(code) + " read as " +
                           std::to_string(out));
    }
    return true;
}

// The optional dragged size: both members whole numbers in range, or neither present.
void ReadDraggedSize(const nlohmann::json& doc, GameConfig& config, std::vector<std::string>& problems) {
    auto w = doc.find("WindowWidth");
    auto h = doc.find("WindowHeight");
    if (w == doc.end() && h == doc.end()) {
        return;
    }
    if (w == doc.end() || h == doc.end() || !w->is_number_integer() || !h->is_number_integer()) {
        problems.push_back("WindowWidth and WindowHeight are not two whole numbers; the dragged size is "
                           "dropped");
        return;
    }
    const long long width = w->get<long long>();
    const long long height = h->get<long long>();
    // Clamping to 0..16385, one past the limit, lets the values fit an int and still be refused by
    // SetDraggedSize: 100000 becomes 16385 and −5 becomes 0.
    config.SetDraggedSize(
        static_cast<int>(std::clamp<long long>(width, 0, GameConfig::MAX_WINDOW_SIDE + 1)),
        static_cast<int>(std::clamp<long long>(height, 0, GameConfig::MAX_WINDOW_SIDE + 1)));
    // A refusal zeroes both sides, so having no size here means the pair was refused.
    if (!config.HasDraggedSize()) {
        problems.push_back("a " + std::to_string(width) + "x" + std::to_string(height) +
                           " window is out of range; the dragged size is dropped");
    }
}

} // namespace

void GameConfig::SetDraggedSize(int width, int height) {
    // The limits themselves pass: 320x180 is kept, 319x180 is not. A refusal also drops a size
    // kept earlier.
    if (width < MIN_WINDOW_WIDTH || height < MIN_WINDOW_HEIGHT || width > MAX_WINDOW_SIDE ||
        height > MAX_WINDOW_SIDE) {
        ForgetDraggedSize();
        return;
    }
    WindowWidth = width;
    WindowHeight = height;
}

std::string GameConfig::ToJson() const {
    // ordered_json writes members in the order they are added; plain json would sort them by name.
    nlohmann::ordered_json j;
    j["FullScreenResolution"] = FullScreenResolution;
    j["WindowScreenResolution"] = WindowScreenResolution;
    j["FullScreen"] = FullScreen;
    if (HasDraggedSize()) {
        j["WindowWidth"] = WindowWidth;
        j["WindowHeight"] = WindowHeight;
    }
    return j.dump(4) + "\n";
}

GameConfig GameConfig::FromJson(std::string_view text, std::string* problem) {
    if (text.starts_with(BOM)) {
        text.remove_prefix(BOM.size());
    }
    GameConfig config;
    std::vector<std::string> problems;
    // With exceptions turned off, malformed text comes back as a discarded value instead of
    // throwing.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        problems.push_back("not a JSON object");
    } else {
        ReadCode(doc, "FullScreenResolution", true, config.FullScreenResolution, problems);
        ReadCode(doc, "WindowScreenResolution", false, config.WindowScreenResolution, problems);
        // Only a JSON true or false counts; a 1 is reported and the default stays.
        if (auto it = doc.find("FullScreen"); it != doc.end() && it->is_boolean()) {
            config.FullScreen = it->get<bool>();
        } else {
            problems.push_back(it == doc.end() ? "FullScreen missing" : "FullScreen is not true or false");
        }
        ReadDraggedSize(doc, config, problems);
    }
    if (problem) {
        problem->clear();
        for (const std::string& p : problems) {
            *problem += (problem->empty() ? "" : "; ") + p;
        }
    }
    return config;
}
