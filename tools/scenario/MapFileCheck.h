#pragma once
// Checks of the map files (<map id>.tmx) as the game reads them: the size, the CSV block, the cell
// values and the titles; and collects the entrance cells, which need an arrival row.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace scenario {

struct MapFileFacts {
    std::map<int, std::string> entrances;           // entrance value -> "file:line" of its first cell
    std::map<int, std::vector<int>> entrancesOfMap; // map id (the file's stem) -> entrance values in it
};

/// Checks every .tmx of `levelsDir`; faults go to `out` as "file:line: message".
MapFileFacts CheckMapFiles(const std::filesystem::path& levelsDir, std::vector<std::string>& out);

} // namespace scenario
