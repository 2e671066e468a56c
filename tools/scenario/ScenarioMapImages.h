#pragma once
// The map pictures and map parts the game can show, checked against the maps and the map-image rows.
#include "scenario/ScenarioSource.h"

#include <filesystem>
#include <string>
#include <vector>

namespace scenario {

/// The main scene's picture lists: map id i at entry i - 101, map part n at entry n - 1.
struct MapImageTemplates {
    std::vector<std::string> mapImages;
    std::vector<std::string> mapParts;
};

/// Reads the lists of the scene file's MapBox; false with `error` when the file has none.
bool ReadMapImageTemplates(const std::filesystem::path& sceneFile, MapImageTemplates& out,
                           std::string& error);

/// Reports every map-image row (values 0 to 9) whose template is not configured or has no file under
/// `assetsDir`, and every map in `levelsDir` whose picture template has no file (empty: skipped).
std::vector<std::string> CheckMapImages(const Scenario& scenario, const MapImageTemplates& templates,
                                        const std::filesystem::path& assetsDir,
                                        const std::filesystem::path& levelsDir);

/// Compares the pivot of every map picture template `Prefabs/MapImage_<id>` under `assetsDir` with the
/// one the picture generator computed for the built map (`builtDir`/Maps/<id>.json): a pivot set by hand
/// that differs puts the markers beside the doors. Maps not built yet are skipped.
std::vector<std::string> CheckMapPivots(const std::filesystem::path& assetsDir, const std::filesystem::path& builtDir);

} // namespace scenario
