#pragma once

#include "Image.h"
#include "TmxGrid.h"

#include <string>

namespace artgen {

/// Where a map picture sits in the world: the pixel of world (0, 0) and the scale.
struct MapPlacement {
    int width = 0, height = 0;
    float originX = 0, originY = 0; // pixel position of world (0, 0), y down
    float pixelsPerUnit = 0;
};

/// Draws the diamond-projected picture of a grid: floor, walls, furniture and doorways cell by cell.
class MapPainter {
public:
    /// Size and placement of the picture of a grid (cheap; no drawing).
    static MapPlacement Place(const TmxGrid& grid);
    /// The picture; `theme` picks the floor and wall look (any integer, e.g. the map id). An overlay (a
    /// map part laid over a map) has no slab edges or ground shadow of its own.
    static Image Paint(const TmxGrid& grid, int theme, bool overlay = false);
    static std::string PlacementJson(const MapPlacement& p, const std::string& image);
};

} // namespace artgen
