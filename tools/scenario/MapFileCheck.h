#pragma once
// Checks of the map files (<map id>.tmx) as the game reads them: the size, the CSV block, the cell
// values and the titles; and collects the entrance cells, which need an arrival row.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace scenario {

/// The cells of one map as the game reads them (x is the column, y the row).
struct MapGrid {
    int width = 0, height = 0;
    std::vector<int> cells; // row by row; -1 where a cell could not be read
    std::string file;
    int firstLine = 0; // the file's line of row 0
    int At(int x, int y) const { return cells[static_cast<size_t>(y * width + x)]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::string RowAt(int y) const { return file + ":" + std::to_string(firstLine + y); }
};

struct MapFileFacts {
    std::map<int, MapGrid> grids; // map id -> its cells
    std::map<int, std::string> entrances;           // entrance value -> "file:line" of its first cell
    std::map<int, std::vector<int>> entrancesOfMap; // map id (the file's stem) -> entrance values in it
};

/// Checks every .tmx of `levelsDir`; faults go to `out` as "file:line: message".
MapFileFacts CheckMapFiles(const std::filesystem::path& levelsDir, std::vector<std::string>& out);

} // namespace scenario
