/*
 * Reads the Tiled maps of a folder in name order and reports what would keep their cells from
 * being used as painted. A file is parsed as XML, its last tile layer is measured, and its CSV
 * block is walked cell by cell; a fault that leaves nothing to read ends that file, while others
 * are noted and the walk goes on. Along the way the entrance cells are collected and, for
 * well-shaped maps named by a number, the whole grid.
 */
#include "scenario/MapFileCheck.h"

#include "events/CommandText.h"

#include <pugixml.hpp>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

namespace scenario {

namespace {

// Turns a byte offset into a line number counted from 1: offset 4 in "a\nb\nc" has two line breaks
// before it and gives 3. A negative offset, which pugixml returns for a missing node, gives 0.
int LineAt(const std::string& text, ptrdiff_t offset) {
    if (offset < 0) {
        return 0;
    }
    const auto end = text.begin() + std::min<ptrdiff_t>(offset, static_cast<ptrdiff_t>(text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

void CheckOne(const std::filesystem::path& file, MapFileFacts& facts, std::vector<std::string>& out) {
    const std::string name = file.string();
    std::optional<int> mapId;
    try {
        mapId = CommandText::ToInt(file.stem().string());
    } catch (const CommandTextError&) {
        // A map file that is not named by its id is read by nobody; its cells are still checked.
    }
    // Read as binary so that pugixml's byte offsets and LineAt count in the same text. A file that
    // cannot be opened gives empty text and is reported by the parse below.
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        out.push_back(name + ":" + std::to_string(LineAt(text, parsed.offset)) +
                      ": not a readable map file (" + parsed.description() + ")");
        return;
    }
    const pugi::xml_node map = doc.child("map");
    if (!map) {
        out.push_back(name + ":1: no <map> element");
        return;
    }
    const auto at = [&](const pugi::xml_node& node) {
        return name + ":" + std::to_string(LineAt(text, node.offset_debug())) + ": ";
    };
    const pugi::xml_node tileset = map.child("tileset");
    if (tileset && tileset.attribute("firstgid").as_int(1) != 1) {
        out.push_back(at(tileset) + "the first tile set must start at gid 1, or every painted value is off");
    }
    for (const pugi::xml_node t : map.children("tileset")) {
        // Tiled opens a map whose tile set is missing with every cell blank.
        const std::string source = t.attribute("source").as_string();
        // A tile set without a source is embedded in the map and has no file to look for.
        if (!source.empty() && !std::filesystem::exists(file.parent_path() / source)) {
            out.push_back(at(t) + "tile set " + source + " does not exist beside the map");
        }
    }
    pugi::xml_node layer;
    int layers = 0;
    for (const pugi::xml_node l : map.children("layer")) {
        layer = l;
        ++layers;
    }
    if (!layer) {
        out.push_back(at(map) + "no tile layer");
        return;
    }
    if (layers > 1) {
        out.push_back(at(layer) + "only the last of " + std::to_string(layers) + " tile layers is read");
    }
    const int width = layer.attribute("width").as_int(map.attribute("width").as_int(0));
    const int height = layer.attribute("height").as_int(map.attribute("height").as_int(0));
    // The upper bound also keeps width * height at a million or less, so the product fits an int
    // and the grid stays small.
    if (width <= 0 || height <= 0 || width > 1000 || height > 1000) {
        out.push_back(at(layer) + "size " + std::to_string(width) + " x " + std::to_string(height) +
                      " is not a map size (1 to 1000 cells a side)");
        return;
    }
    if (map.attribute("width").as_int(width) != width || map.attribute("height").as_int(height) != height) {
        out.push_back(at(layer) + "the layer's size differs from the map's");
    }
    if (std::string(layer.attribute("name").as_string()).empty()) {
        out.push_back(at(layer) + "the layer's name is the map's Japanese title; it is empty");
    }
    bool chinese = layer.attribute("nameCH");
    for (const pugi::xml_node p : layer.child("properties").children("property")) {
        chinese = chinese || std::string(p.attribute("name").as_string()) == "nameCH";
    }
    if (!chinese) {
        out.push_back(at(layer) + "no nameCH property: the map cannot be built in Chinese");
    }
    const pugi::xml_node data = layer.child("data");
    if (std::string(data.attribute("encoding").as_string()) != "csv") {
        out.push_back(at(data) +
                      "the cells must be written as CSV (Map > Map Properties > Tile Layer Format)");
        return;
    }
    // The CSV block: one line per row, `width` cells each, the first line right after <data>.
    const std::string cells = data.text().get();
    std::vector<std::string> rows;
    for (const std::string& row : CommandText::Split(cells, '\n')) {
        if (!CommandText::Trim(row).empty()) {
            rows.push_back(row);
        }
    }
    const int firstLine = LineAt(text, data.first_child().offset_debug()) + (cells.front() == '\n' ? 1 : 0);
    MapGrid grid{width, height, std::vector<int>(static_cast<size_t>(width * height), -1), name, firstLine};
    // A grid whose shape is wrong is no ground for checking the cells rows name: its own fault says it all.
    bool shaped = static_cast<int>(rows.size()) == height;
    if (static_cast<int>(rows.size()) != height) {
        out.push_back(at(data) + "the CSV block has " + std::to_string(rows.size()) +
                      " lines for a height of " + std::to_string(height));
    }
    for (size_t y = 0; y < rows.size(); ++y) {
        const std::string where = name + ":" + std::to_string(firstLine + static_cast<int>(y)) + ": ";
        std::string row = CommandText::Trim(rows[y]);
        // Tiled ends every row but the last with a comma; it is removed so that "1,2,3," counts as
        // three cells.
        if (!row.empty() && row.back() == ',') {
            row.pop_back();
        }
        const auto values = CommandText::Split(row, ',');
        if (static_cast<int>(values.size()) != width) {
            shaped = false;
            out.push_back(where + "row " + std::to_string(y) + " has " + std::to_string(values.size()) +
                          " cells for a width of " + std::to_string(width));
        }
        for (size_t x = 0; x < values.size(); ++x) {
            long long v = 0;
            try {
                v = CommandText::ToInt(values[x]);
            } catch (const CommandTextError&) {
                out.push_back(where + "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") \"" +
                              values[x] + "\" is not a cell value (a flipped tile, or not a number)");
                continue;
            }
            // Rows and cells beyond the declared size are reported but must not be written, as the
            // index would run into another row or past the end. With width 20, cell (3, 2) goes to
            // index 43.
            if (static_cast<int>(x) < width && static_cast<int>(y) < height && v >= 0 && v < 1000) {
                grid.cells[y * static_cast<size_t>(width) + x] = static_cast<int>(v);
            }
            if (v < 0 || v >= 1000) {
                out.push_back(where + "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") value " +
                              std::to_string(v) +
                              " names no object: objects come from the database, not the map file");
            } else if (v >= 101 && v <= 899) {
                // emplace keeps the first place an entrance was seen; the cut takes off the
                // closing ": ". The per-map list below gets one entry per painted cell, duplicates
                // included.
                facts.entrances.emplace(static_cast<int>(v), where.substr(0, where.size() - 2));
                if (mapId) {
                    facts.entrancesOfMap[*mapId].push_back(static_cast<int>(v));
                }
            }
        }
    }
    // Cells that could not be read or are out of range stay -1 and do not keep the grid out; a
    // wrong row count or row width does.
    if (mapId && shaped) {
        facts.grids[*mapId] = std::move(grid);
    }
}

} // namespace

MapFileFacts CheckMapFiles(const std::filesystem::path& levelsDir, std::vector<std::string>& out) {
    MapFileFacts facts;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With ec, a folder that cannot be opened gives an empty loop instead of an exception, and the
    // fault is reported after it.
    for (const auto& entry : std::filesystem::directory_iterator(levelsDir, ec)) {
        if (entry.path().extension() == ".tmx") {
            files.push_back(entry.path());
        }
    }
    if (ec) {
        out.push_back(levelsDir.string() + ":0: folder not readable: " + ec.message());
    }
    // A directory is listed in no set order; sorting makes the findings, and which cell counts as
    // an entrance's first, the same on every run. The order is that of text: 10.tmx comes before
    // 2.tmx.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        CheckOne(file, facts, out);
    }
    return facts;
}

} // namespace scenario
