/*
 * Parses a map's TMX text with pugixml into a single Layer2D grid of cell values. Load walks the
 * document for map elements, has ReadLayer check each layer and hand back its size, title and CSV
 * text, then lets FillCellsFromCsv write the cells. Structural faults go through one failure path
 * that empties the grid and keeps the reason, while doubtful content such as a non-integer cell is
 * only logged. Each Load starts from an empty grid, so the stored state belongs to the last call
 * alone.
 */
#include "map/TMXLoader.h"

#include "engine/core/Log.h"
#include "map/CsvCells.h"

#include <pugixml.hpp>

#include <cstring>
#include <fmt/format.h>

namespace {

// Larger grids are a broken file, not a map: refuse them before allocating.
constexpr long long MAX_CELLS = 1 << 22;

// A null node has its own type, so a missing child or sibling just fails to match and callers need
// no separate null check.
bool Named(const pugi::xml_node& node, const char* name) {
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

// Tiled keeps unknown layer attributes only as custom properties.
std::optional<std::string> LayerProperty(const pugi::xml_node& layer, const char* name) {
    // Without a properties element pugixml yields a null node with no children, so the loop is
    // skipped and the result is nullopt.
    for (const auto& property : layer.child("properties").children("property")) {
        if (std::strcmp(property.attribute("name").value(), name) == 0) {
            // Multi-line values are written as the element's text instead of "value".
            const auto value = property.attribute("value");
            return std::string(value ? value.value() : property.text().get());
        }
    }
    return std::nullopt;
}

// Returns an empty string on success, otherwise the end of a sentence that Load begins with "layer
// N". `out` is written only on success.
std::string ReadSize(const pugi::xml_node& layer, const char* name, int& out) {
    const auto attribute = layer.attribute(name);
    if (!attribute) {
        return fmt::format("lacks \"{}\"", name);
    }
    const auto value = ParseCellInt(attribute.value());
    if (!value) {
        return fmt::format("\"{}\" is not an integer (\"{}\")", name, attribute.value());
    }
    if (*value < 0) {
        return fmt::format("\"{}\" is negative ({})", name, *value);
    }
    out = *value;
    return {};
}

// The title is a copy, but csv points into the parsed document and is valid only while that
// document lives.
struct LayerText {
    std::string title;
    std::string_view csv;
};

// Checks one layer element and finds its title and CSV text; returns the reason it is unusable.
std::string ReadLayer(const pugi::xml_node& layer, bool chinese, int& width, int& height, LayerText& out) {
    if (auto e = ReadSize(layer, "width", width); !e.empty()) {
        return e;
    }
    if (auto e = ReadSize(layer, "height", height); !e.empty()) {
        return e;
    }
    // The product is taken in 64 bits because two valid ints such as 65536 x 65536 would overflow
    // an int. 2048 x 2048 is exactly the limit and still passes.
    if (static_cast<long long>(width) * height > MAX_CELLS) {
        return fmt::format("is too large ({} x {} cells)", width, height);
    }
    const auto name = layer.attribute("name");
    if (!name) {
        return "lacks \"name\"";
    }
    out.title = name.value();
    if (chinese) {
        if (const auto nameCH = layer.attribute("nameCH")) {
            out.title = nameCH.value();
        } else if (auto property = LayerProperty(layer, "nameCH")) {
            out.title = std::move(*property);
        } else {
            return "lacks \"nameCH\" (attribute or layer property) for the Chinese title";
        }
    }
    // The position matters: only one properties element may stand before data, and any other
    // leading element makes the layer unusable.
    auto data = layer.first_child();
    if (Named(data, "properties")) {
        data = data.next_sibling();
    }
    if (!Named(data, "data")) {
        return "has no data element as its first child";
    }
    // A missing encoding is accepted and read as CSV; only a different one, such as base64, is
    // refused.
    const auto encoding = data.attribute("encoding");
    if (encoding && std::strcmp(encoding.value(), "csv") != 0) {
        return fmt::format("data is encoded as \"{}\", not CSV", encoding.value());
    }
    // An empty data element has a null first child, whose type matches neither kind of text, so it
    // is refused here too.
    const auto text = data.first_child();
    if (text.type() != pugi::node_pcdata && text.type() != pugi::node_cdata) {
        return "data holds no CSV text";
    }
    out.csv = text.value();
    return {};
}

// Next node in document order within `root`.
pugi::xml_node NextInDocument(pugi::xml_node node, const pugi::xml_node& root) {
    // Goes down first, then sideways, then climbs until an ancestor has a next sibling. Reaching
    // `root` gives a null node, which ends the caller's loop.
    if (node.first_child()) {
        return node.first_child();
    }
    while (node && node != root) {
        if (node.next_sibling()) {
            return node.next_sibling();
        }
        node = node.parent();
    }
    return {};
}

} // namespace

bool TMXLoader::Load(std::string_view fLevel, std::optional<std::string_view> text, bool chinese) {
    _layer = Layer2D{};
    _failure.clear();
    auto fail = [&](std::string reason) {
        _layer = Layer2D{};
        _failure = std::move(reason);
        vz::Log::Error("map {}: not built: {}", fLevel, _failure);
        return false;
    };
    // Only nullopt means a missing file; an empty text goes on to the parser and fails there.
    if (!text) {
        return fail("the map file is missing");
    }
    pugi::xml_document doc;
    const auto parsed = doc.load_buffer(text->data(), text->size());
    if (!parsed) {
        return fail(fmt::format("not well-formed XML ({} at byte {})", parsed.description(), parsed.offset));
    }
    int layers = 0;
    CsvSkipped skipped;
    for (auto node = doc.first_child(); node; node = NextInDocument(node, doc)) {
        if (!Named(node, "map")) {
            continue;
        }
        const auto tileset = node.child("tileset");
        if (tileset && tileset.attribute("firstgid").as_int() != 1) {
            vz::Log::Warn("map {}: tile set \"{}\" starts at gid {}; cells keep the numbers as written",
                          fLevel, tileset.attribute("source").value(), tileset.attribute("firstgid").value());
        }
        for (const auto& layer : node.children("layer")) {
            ++layers;
            int width = 0;
            int height = 0;
            LayerText layerText;
            // A bad layer fails the whole map, even when an earlier layer had already filled the
            // grid.
            if (auto e = ReadLayer(layer, chinese, width, height, layerText); !e.empty()) {
                return fail(fmt::format("layer {} {}", layers, e));
            }
            // Each layer replaces the grid and the skip report of the one before, so the checks
            // after the loop concern the last layer only.
            _layer.Create(width, height, std::move(layerText.title));
            skipped = FillCellsFromCsv(_layer, layerText.csv);
        }
    }
    if (layers == 0) {
        return fail("has no map element with a layer");
    }
    if (layers > 1) {
        vz::Log::Warn("map {}: {} layers; only the last one is the grid", fLevel, layers);
    }
    // A wrong number of values is only a warning: a 10 x 10 grid with 98 values still loads.
    const long long cells = static_cast<long long>(_layer.Width()) * _layer.Height();
    if (skipped.flat && skipped.valueCount != cells) {
        vz::Log::Warn("map {}: the grid is {} x {} = {} cells but its data holds {} values", fLevel,
                      _layer.Width(), _layer.Height(), cells, skipped.valueCount);
    }
    if (skipped.count > 0) {
        vz::Log::Warn("map {}: skipped {} cell values that are not integers (first \"{}\" in row {})", fLevel,
                      skipped.count, skipped.firstToken, skipped.firstRow);
    }
    vz::Log::Debug("map {}: {} x {} \"{}\"", fLevel, _layer.Width(), _layer.Height(), _layer.MapTitle());
    return true;
}

const Layer2D& TMXLoader::GetLayer(int /*idx*/) const {
    return _layer;
}
