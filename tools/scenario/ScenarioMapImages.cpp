/*
 * Checks that the pictures the scenario asks for have template files. ReadMapImageTemplates comes
 * first and takes two lists of template paths from the scene's JSON; CheckMapImages then turns
 * each map-image row and each .tmx file name into a path and tests whether that file exists.
 * Neither maps nor templates are opened, so their content is not judged here.
 */
#include "scenario/ScenarioMapImages.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>

namespace scenario {

namespace {

// The position of "ChangeMapImageSet" in the event name table; the two must stay in step.
constexpr int MAP_IMAGE_EVENT = 30;
constexpr int FIRST_MAP_ID = 101;
constexpr size_t EXTRA_MAP_IMAGE = 36; // what value 0 shows

// Searches depth first and keeps the first match, after which the remaining branches return at
// once. The result points into the document, so the document must outlive it.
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

std::vector<std::string> Strings(const nlohmann::json& box, const char* field) {
    std::vector<std::string> out;
    if (auto it = box.find(field); it != box.end() && it->is_array()) {
        for (const auto& v : *it) {
            // An entry that is not a string becomes an empty one instead of being dropped, because
            // positions carry meaning: a gap would give the maps after it their neighbour's
            // picture.
            out.push_back(v.is_string() ? v.get<std::string>() : std::string());
        }
    }
    return out;
}

// An index past the end reads as empty, so callers treat a short list like an entry left blank.
std::string Entry(const std::vector<std::string>& list, size_t index) {
    return index < list.size() ? list[index] : std::string();
}

bool TemplateExists(const std::filesystem::path& assetsDir, const std::string& path) {
    // Paths are stored without extension: "Prefabs/MapImage_105" is looked up as
    // Prefabs/MapImage_105.json below the assets folder.
    return !path.empty() && std::filesystem::exists(assetsDir / (path + ".json"));
}

} // namespace

bool ReadMapImageTemplates(const std::filesystem::path& sceneFile, MapImageTemplates& out,
                           std::string& error) {
    std::ifstream in(sceneFile);
    // The last argument turns off exceptions, so bad JSON comes back as a discarded value. A file
    // that cannot be opened reads as empty input and ends in the same error.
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
    // The lists are copied while the scene is still alive, and the output is left untouched on the
    // failure paths above.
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
            value = std::stoi(r.eventCommand);
        } catch (const std::exception&) {
            continue; // the command check reports it
        }
        if (value < 0 || value > 9) {
            continue;
        }
        // Value 0 takes entry 36 of the map pictures, the slot that map 137 would use too; values
        // 1 to 9 take the parts list, so 3 reads entry 2.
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
    if (levelsDir.empty() || !std::filesystem::is_directory(levelsDir)) {
        return out;
    }
    // This loop goes by the files present and not by the scenario's rows, so a map no row mentions
    // is checked as well.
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
        // Map 105 reads entry 4; if that is blank, "Prefabs/MapImage_105" is tried. Ids below 101
        // come straight here, since the subtraction would go negative and turn into a huge index.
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

} // namespace scenario
