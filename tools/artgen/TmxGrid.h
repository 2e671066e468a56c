#pragma once

#include <string>
#include <vector>

namespace artgen {

/// The cell grid of one map file, read as the game reads it (the last "layer" of the last "map" wins).
struct TmxGrid {
    int width = 0, height = 0;
    std::vector<int> cells;
    int baseMap = -1;    // map property "baseMap" of a map-part file: the map whose look it takes
    std::string outdoor; // map property "outdoor": "street" or "grass" draws the map in the open air

    int Get(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? -1 : cells[static_cast<size_t>(y) * width + x];
    }
    /// Reads a TMX file; false with a message when the file cannot give a grid.
    static bool Load(const std::string& path, TmxGrid& out, std::string& error);
};

} // namespace artgen
