/*
 * Turns a list of TMX files into catalogue entries, one picture per map that loads. Each entry
 * gets its size and placement JSON at once from MapPainter::Place, while the drawing itself is
 * wrapped in a callback that runs MapPainter::Paint when called. Files that fail to load are
 * reported on stderr and counted, and the rest still go in.
 */
#include "Catalogue.h"
#include "MapPainter.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace artgen {

namespace {

// A stem that is wholly a number gives that number: "12" gives 12. For "12b" stoi stops after 2 of
// 3 characters, so the stem is hashed instead, as are stems where stoi throws.
int ThemeOf(const std::string& stem) {
    try {
        size_t used = 0;
        const int id = std::stoi(stem, &used);
        if (used == stem.size())
            return id;
    } catch (const std::exception&) {
    }
    unsigned h = 0;
    for (char c : stem)
        h = h * 31u + static_cast<unsigned char>(c);
    // The mask keeps the result in 0 to 65535; "ab" gives 97 * 31 + 98 = 3105.
    return static_cast<int>(h & 0xffffu);
}

} // namespace

int AddMapPictures(Catalogue& catalogue, const std::vector<std::string>& tmxFiles) {
    int failures = 0;
    // Two passes keep each group's entries together, full maps first, whatever the order of
    // tmxFiles.
    for (const bool parts : {false, true}) {
        bool begun = false;
        for (const std::string& file : tmxFiles) {
            const std::filesystem::path path(file);
            if ((path.parent_path().filename() == "Parts") != parts)
                continue;
            // The callback below shares ownership, so the grid outlives this iteration.
            auto grid = std::make_shared<TmxGrid>();
            std::string error;
            if (!TmxGrid::Load(file, *grid, error)) {
                std::fprintf(stderr, "artgen: skipping map: %s\n", error.c_str());
                ++failures;
                continue;
            }
            // Waiting for a successful load means a pass without one begins no group.
            if (!begun) {
                if (parts)
                    catalogue.BeginGroup("MapParts/<n>.png", 0, 0, "world (0, 0) as in the JSON",
                                         "Map-part overlay n (1-9) of the map-image command, drawn from "
                                         "Levels/Parts/<n>.tmx (map property baseMap = the map it lies on); "
                                         "cells of -1 stay transparent. JSON beside it.");
                else
                    catalogue.BeginGroup(
                        "Maps/<id>.png", 0, 0, "world (0, 0) as in the JSON",
                        "Background picture of map <id> drawn from Levels/<id>.tmx (floor, "
                        "walls, furniture, doorways per cell). JSON beside it gives the placement.");
                begun = true;
            }
            const std::string stem = path.stem().string();
            const std::string image = (parts ? "MapParts/" : "Maps/") + stem + ".png";
            const MapPlacement place = MapPainter::Place(*grid);
            // A part takes the look of the map it is laid over (its "baseMap" property).
            const int theme = parts && grid->baseMap >= 0 ? grid->baseMap : ThemeOf(stem);
            catalogue.Add(
                image, place.width, place.height,
                [grid, theme, parts] { return MapPainter::Paint(*grid, theme, parts); },
                MapPainter::PlacementJson(place, image));
        }
    }
    return failures;
}

} // namespace artgen
