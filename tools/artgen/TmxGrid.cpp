/*
 * Turns the CSV text of a TMX map's layers into a grid of cells. TmxGrid::Load walks the maps and
 * their layers with pugixml, writing each usable layer over the one before, and ParseInt decides
 * what counts as a number for sizes and cells alike. A failure returns false with a message, but
 * out may by then hold properties or an earlier layer, so callers should use it only after true.
 */
#include "TmxGrid.h"

#include <pugixml.hpp>

#include <charconv>
#include <sstream>

namespace artgen {

namespace {

// Works on its own copy so it can trim it. One leading plus is removed because std::from_chars
// does not accept it, and the whole token must be used up: " +12\r" gives 12, while "12a" and
// numbers too large for int fail. A failed call may still have changed value.
bool ParseInt(std::string token, int& value) {
    const size_t first = token.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return false;
    const size_t last = token.find_last_not_of(" \t\r");
    token = token.substr(first, last - first + 1);
    if (!token.empty() && token[0] == '+')
        token.erase(0, 1);
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    return ec == std::errc() && end == token.data() + token.size();
}

} // namespace

bool TmxGrid::Load(const std::string& path, TmxGrid& out, std::string& error) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(path.c_str());
    if (!parsed) {
        error = path + ": not well-formed XML (" + parsed.description() + ")";
        return false;
    }
    bool found = false;
    for (const pugi::xpath_node& mapNode : doc.select_nodes("//map")) {
        // All maps write to the same out, so a later map's property replaces an earlier one, and a
        // missing property leaves the former value.
        for (const pugi::xml_node prop : mapNode.node().child("properties").children("property"))
            if (std::string(prop.attribute("name").value()) == "baseMap")
                out.baseMap = prop.attribute("value").as_int(-1);
            else if (std::string(prop.attribute("name").value()) == "outdoor")
                out.outdoor = prop.attribute("value").value();
        for (const pugi::xml_node layer : mapNode.node().children("layer")) {
            // The sizes are checked before anything is allocated; the limit of 512 holds a layer
            // to 262144 cells.
            int w = 0, h = 0;
            if (!ParseInt(layer.attribute("width").value(), w) ||
                !ParseInt(layer.attribute("height").value(), h) || w <= 0 || h <= 0 || w > 512 || h > 512) {
                error = path + ": layer without a usable width and height";
                return false;
            }
            // Tiled writes a layer's custom properties before its data, and the game accepts that.
            pugi::xml_node data = layer.first_child();
            if (std::string(data.name()) == "properties")
                data = data.next_sibling();
            // An empty data element has no child, and pugixml then gives a null node whose type
            // matches neither kind of text, so it ends in the error below.
            const pugi::xml_node_type text = data.first_child().type();
            if (std::string(data.name()) != "data" ||
                (text != pugi::node_pcdata && text != pugi::node_cdata)) {
                error = path + ": layer without CSV text in a data element (first, or after its properties)";
                return false;
            }
            out.width = w;
            out.height = h;
            // Starting from zeros means that cells missing from short rows or absent lines read as
            // 0.
            out.cells.assign(static_cast<size_t>(w) * h, 0);
            std::stringstream lines(data.first_child().value());
            std::string line;
            int row = 0;
            while (std::getline(lines, line)) {
                // Blank lines do not count as rows; otherwise the line break right after the
                // opening data tag would push the map down by one.
                if (line.find_first_not_of(" \t\r") == std::string::npos)
                    continue;
                std::stringstream tokens(line);
                std::string token;
                int col = 0, value = 0;
                while (std::getline(tokens, token, ',')) {
                    // A token that is no number takes up no column, so "1,,2" puts 2 in column 1,
                    // and the lone "\r" after a trailing comma is ignored.
                    if (!ParseInt(token, value))
                        continue;
                    // Surplus columns and rows are dropped here, which keeps the index inside
                    // cells.
                    if (col < w && row < h)
                        out.cells[static_cast<size_t>(row) * w + col] = value;
                    ++col;
                }
                ++row;
            }
            found = true;
        }
    }
    if (!found)
        error = path + ": no map layer";
    return found;
}

} // namespace artgen
