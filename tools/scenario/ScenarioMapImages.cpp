#include "scenario/ScenarioMapImages.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <optional>

namespace scenario {

namespace {

constexpr int MAP_IMAGE_EVENT = 30;
constexpr int FIRST_MAP_ID = 101;
constexpr size_t EXTRA_MAP_IMAGE = 36; // what value 0 shows

// Searches depth first, and the first match wins. `found` is both result and stop signal, so it
// must be null at the first call. It points into the searched document, which has to outlive it.
void FindMapBox(const nlohmann::json& node, const nlohmann::json*& found) {
    if (found) {
        return;
    }
    if (node.is_object()) {
        if (node.value("type", "") == "MapBox") {
            found = &node;
            return;
        }
        for (const auto& [key, value] : node.items()) {
            FindMapBox(value, found);
        }
    } else if (node.is_array()) {
        for (const auto& value : node) {
            FindMapBox(value, found);
        }
    }
}

// An entry that is not a string becomes an empty one instead of being dropped, because the
// position carries the meaning: losing entry 0 would shift every later map by one. A missing field
// or one that is no array gives an empty list.
std::vector<std::string> Strings(const nlohmann::json& box, const char* field) {
    std::vector<std::string> out;
    if (auto it = box.find(field); it != box.end() && it->is_array()) {
        for (const auto& v : *it) {
            out.push_back(v.is_string() ? v.get<std::string>() : std::string());
        }
    }
    return out;
}

// An index past the end reads as empty, the same as an entry left blank, so callers test for one
// case only.
std::string Entry(const std::vector<std::string>& list, size_t index) {
    return index < list.size() ? list[index] : std::string();
}

bool TemplateExists(const std::filesystem::path& assetsDir, const std::string& path) {
    return !path.empty() && std::filesystem::exists(assetsDir / (path + ".json"));
}

} // namespace

bool ReadMapImageTemplates(const std::filesystem::path& sceneFile, MapImageTemplates& out,
                           std::string& error) {
    std::ifstream in(sceneFile);
    // Parsing without exceptions turns bad JSON into a discarded value. A file that cannot be
    // opened reads as empty and ends in the same error.
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    if (scene.is_discarded()) {
        error = sceneFile.string() + ":0: not a JSON scene file";
        return false;
    }
    const nlohmann::json* box = nullptr;
    FindMapBox(scene, box);
    if (!box) {
        error = sceneFile.string() + ":0: the scene has no MapBox";
        return false;
    }
    // The strings are copied, so nothing in `out` depends on the local document. On failure `out`
    // is left as it was.
    out.mapImages = Strings(*box, "mapImagePrefab");
    out.mapParts = Strings(*box, "mapPartsImagePrefab");
    return true;
}

std::vector<std::string> CheckMapImages(const Scenario& scenario, const MapImageTemplates& templates,
                                        const std::filesystem::path& assetsDir,
                                        const std::filesystem::path& levelsDir) {
    std::vector<std::string> out;
    for (const EventRow& r : scenario.events) {
        if (r.eventType != MAP_IMAGE_EVENT) {
            continue;
        }
        int value = -1;
        try {
            // stoi throws both for text without a number and for one too large for int; both are
            // skipped here.
            value = std::stoi(r.eventCommand);
        } catch (const std::exception&) {
            continue; // the command check reports it
        }
        if (value < 0 || value > 9) {
            continue;
        }
        // Value 0 takes picture entry 36, while 1 to 9 count from the start of the parts list:
        // value 4 reads entry 3.
        const std::string path = value == 0 ? Entry(templates.mapImages, EXTRA_MAP_IMAGE)
                                            : Entry(templates.mapParts, static_cast<size_t>(value - 1));
        const std::string what = value == 0 ? "map picture 36" : "map part " + std::to_string(value);
        if (path.empty()) {
            out.push_back(r.at.Text() + ": ChangeMapImageSet: value " + std::to_string(value) + " needs " +
                          what + ", which the scene does not configure");
        } else if (!TemplateExists(assetsDir, path)) {
            out.push_back(r.at.Text() + ": ChangeMapImageSet: value " + std::to_string(value) +
                          ": template \"" + path + "\" does not exist");
        }
    }
    // Without a level folder only the findings on rows are returned.
    if (levelsDir.empty() || !std::filesystem::is_directory(levelsDir)) {
        return out;
    }
    for (const auto& file : std::filesystem::directory_iterator(levelsDir)) {
        if (file.path().extension() != ".tmx") {
            continue;
        }
        int id = 0;
        try {
            id = std::stoi(file.path().stem().string());
        } catch (const std::exception&) {
            continue;
        }
        // As the game picks it: the configured entry, else the conventional template.
        std::string path = id >= FIRST_MAP_ID
                               ? Entry(templates.mapImages, static_cast<size_t>(id - FIRST_MAP_ID))
                               : std::string();
        // Map 103 looks at entry 2 first; if that is blank or beyond the list, the name becomes
        // Prefabs/MapImage_103. Ids below 101 have no entry and come straight here.
        if (path.empty()) {
            path = "Prefabs/MapImage_" + std::to_string(id);
        }
        if (!TemplateExists(assetsDir, path)) {
            out.push_back(file.path().string() + ":0: map " + std::to_string(id) + " has no picture (\"" +
                          path + "\" does not exist)");
        }
    }
    return out;
}

namespace {

// The line of the first `"pivot"` in a file (for the message), 1 when there is none.
int PivotLine(const std::filesystem::path& file) {
    // Searches the raw text because the parsed JSON keeps no line numbers.
    std::ifstream in(file);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.find("\"pivot\"") != std::string::npos) {
            return n;
        }
    }
    return 1;
}

// Looks only at direct children named Picture and returns the first SpriteRenderer among their
// components, or null. The pointer is into `doc`, so the caller must keep that alive.
const nlohmann::json* PictureRenderer(const nlohmann::json& doc) {
    const auto children = doc.find("children");
    if (children == doc.end() || !children->is_array()) {
        return nullptr;
    }
    for (const auto& child : *children) {
        // For a child that is no object, end() is only a placeholder; the next condition tests
        // is_object first and never uses it.
        const auto components = child.is_object() ? child.find("components") : child.end();
        if (!child.is_object() || child.value("name", "") != "Picture" || components == child.end() ||
            !components->is_array()) {
            continue;
        }
        for (const auto& c : *components) {
            if (c.is_object() && c.value("type", "") == "SpriteRenderer") {
                return &c;
            }
        }
    }
    return nullptr;
}

} // namespace

std::vector<std::string> CheckMapPivots(const std::filesystem::path& assetsDir, const std::filesystem::path& builtDir) {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a missing Prefabs folder gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(assetsDir / "Prefabs", ec)) {
        const std::string stem = entry.path().stem().string();
        if (stem.rfind("MapImage_", 0) != 0 || entry.path().extension() != ".json") {
            continue;
        }
        // "MapImage_" has nine characters, so MapImage_101 leaves 101 and the built file is
        // Maps/101.json.
        const std::filesystem::path built = builtDir / "Maps" / (stem.substr(9) + ".json");
        std::ifstream templateIn(entry.path());
        std::ifstream builtIn(built);
        if (!builtIn) {
            continue;
        }
        const auto doc = nlohmann::json::parse(templateIn, nullptr, false);
        const auto map = nlohmann::json::parse(builtIn, nullptr, false);
        const nlohmann::json* renderer = doc.is_discarded() ? nullptr : PictureRenderer(doc);
        // The order matters: each test protects the one after it, since a const lookup of a
        // missing key is undefined and get<double> needs a number.
        if (!renderer || map.is_discarded() || !renderer->contains("pivot") || !(*renderer)["pivot"].is_array() ||
            (*renderer)["pivot"].size() != 2 || !(*renderer)["pivot"][0].is_number() ||
            !(*renderer)["pivot"][1].is_number()) {
            out.push_back(entry.path().string() + ":1: the map picture template has no Picture sprite with a pivot");
            continue;
        }
        const double x = (*renderer)["pivot"][0].get<double>(), y = (*renderer)["pivot"][1].get<double>();
        // A built map without pivotX or pivotY falls back to the template's own value, so that
        // axis counts as equal.
        const double wantX = map.value("pivotX", x), wantY = map.value("pivotY", y);
        // The tolerance lets rounding in the written numbers pass: 0.5 against 0.50005 is equal,
        // 0.5 against 0.502 is reported.
        if (std::abs(x - wantX) > 1e-4 || std::abs(y - wantY) > 1e-4) {
            out.push_back(entry.path().string() + ":" + std::to_string(PivotLine(entry.path())) + ": pivot [" +
                          std::to_string(x) + ", " + std::to_string(y) + "] differs from the built map's [" +
                          std::to_string(wantX) + ", " + std::to_string(wantY) + "] (" + built.string() +
                          "): the markers would float beside the doors");
        }
    }
    return out;
}

} // namespace scenario
