/*
 * Turns text into stroked outlines: each character is looked up in a table of polylines, whose
 * points are parsed, scaled to the wanted height and added to one path. Drawing fills that path
 * and returns the measured width of the same text, so layout and drawing rest on the same
 * character advance.
 */
#include "Glyphs.h"

#include <cctype>
#include <map>
#include <sstream>
#include <string>

namespace artgen {

namespace {

// Each glyph: polylines on a 4 × 6 grid (y down), separated by "|".
const std::map<char, const char*>& Table() {
    static const std::map<char, const char*> table = {
        {'A', "0,6 0,2 2,0 4,2 4,6|0,4 4,4"},
        {'B', "0,6 0,0 3,0 4,1 4,2 3,3 0,3|3,3 4,4 4,5 3,6 0,6"},
        {'C', "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5"},
        {'D', "0,0 0,6 2,6 4,4 4,2 2,0 0,0"},
        {'E', "4,0 0,0 0,6 4,6|0,3 3,3"},
        {'F', "4,0 0,0 0,6|0,3 3,3"},
        {'G', "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,3 2,3"},
        {'H', "0,0 0,6|4,0 4,6|0,3 4,3"},
        {'I', "1,0 3,0|2,0 2,6|1,6 3,6"},
        {'J', "4,0 4,5 3,6 1,6 0,5"},
        {'K', "0,0 0,6|4,0 0,4|1,3 4,6"},
        {'L', "0,0 0,6 4,6"},
        {'M', "0,6 0,0 2,3 4,0 4,6"},
        {'N', "0,6 0,0 4,6 4,0"},
        {'O', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0"},
        {'P', "0,6 0,0 3,0 4,1 4,2 3,3 0,3"},
        {'Q', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0|2,4 4,6"},
        {'R', "0,6 0,0 3,0 4,1 4,2 3,3 0,3|2,3 4,6"},
        {'S', "4,1 3,0 1,0 0,1 0,2 1,3 3,3 4,4 4,5 3,6 1,6 0,5"},
        {'T', "0,0 4,0|2,0 2,6"},
        {'U', "0,0 0,5 1,6 3,6 4,5 4,0"},
        {'V', "0,0 2,6 4,0"},
        {'W', "0,0 1,6 2,3 3,6 4,0"},
        {'X', "0,0 4,6|4,0 0,6"},
        {'Y', "0,0 2,3 4,0|2,3 2,6"},
        {'Z', "0,0 4,0 0,6 4,6"},
        {'0', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0"},
        {'1', "1,1 2,0 2,6|1,6 3,6"},
        {'2', "0,1 1,0 3,0 4,1 4,2 0,6 4,6"},
        {'3', "0,1 1,0 3,0 4,1 4,2 3,3 2,3|3,3 4,4 4,5 3,6 1,6 0,5"},
        {'4', "3,6 3,0 0,4 4,4"},
        {'5', "4,0 0,0 0,3 3,3 4,4 4,5 3,6 1,6 0,5"},
        {'6', "3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,4 3,3 0,3"},
        {'7', "0,0 4,0 1,6"},
        {'8', "1,0 3,0 4,1 4,2 3,3 1,3 0,2 0,1 1,0|1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3"},
        {'9', "4,3 1,3 0,2 0,1 1,0 3,0 4,1 4,5 3,6 1,6"},
        {'.', "2,6 2,6"},
        {',', "2,5 1,7"},
        {':', "2,2 2,2|2,5 2,5"},
        {'-', "1,3 3,3"},
        {'_', "0,6 4,6"},
        {'+', "0,3 4,3|2,1 2,5"},
        {'/', "4,0 0,6"},
        {'(', "3,0 2,1 2,5 3,6"},
        {')', "1,0 2,1 2,5 1,6"},
        {'!', "2,0 2,4|2,6 2,6"},
        {'?', "0,1 1,0 3,0 4,1 4,2 2,3 2,4|2,6 2,6"},
        {'#', "1,0 1,6|3,0 3,6|0,2 4,2|0,4 4,4"},
        {'x', "0,2 4,6|4,2 0,6"},
        {'*', "2,1 2,5|0,2 4,4|4,2 0,4"},
    };
    return table;
}

// A glyph cell is 4 units wide, so 1.5 of these units are the gap between characters. Measure
// takes the same 1.5 off after the last character, so the two numbers must change together.
constexpr float Advance = 5.5f; // grid units per character, spacing included

} // namespace

Path Glyphs::Outline(std::string_view text, float x, float y, float height, float weight) {
    const float unit = height / 6.0f;
    Path path;
    float cx = x;
    for (char raw : text) {
        // The small x has a glyph of its own, shorter than the capital, so it must skip the
        // upper-casing other letters get. The cast to unsigned char is needed because toupper is
        // undefined for negative char values.
        const char ch = raw == 'x' ? 'x' : static_cast<char>(std::toupper(static_cast<unsigned char>(raw)));
        const auto it = Table().find(ch);
        // A character without a glyph, such as a space, adds no stroke but still moves the pen
        // below, which keeps the result in step with Measure.
        if (it != Table().end()) {
            std::stringstream strokes(it->second);
            std::string stroke;
            while (std::getline(strokes, stroke, '|')) {
                std::stringstream pts(stroke);
                std::string pair;
                std::vector<Vec2> line;
                while (pts >> pair) {
                    const size_t comma = pair.find(',');
                    // At height 12 a unit is 2 pixels, so the point 4,6 lands 8 pixels right of cx
                    // and 12 below y. The comma glyph reaches row 7 and hangs below the text.
                    line.push_back({cx + std::stof(pair.substr(0, comma)) * unit,
                                    y + std::stof(pair.substr(comma + 1)) * unit});
                }
                path.AddStroke(line, weight);
            }
        }
        cx += Advance * unit;
    }
    return path;
}

float Glyphs::Draw(Canvas& canvas, std::string_view text, float x, float y, float height, float weight,
                   const Paint& paint) {
    canvas.Fill(Outline(text, x, y, height, weight), paint);
    return Measure(text, height);
}

float Glyphs::Measure(std::string_view text, float height) {
    // An empty text would otherwise get a negative width, because the trailing gap is subtracted
    // once.
    if (text.empty())
        return 0;
    // Two characters at height 12 give (2 × 5.5 − 1.5) × 12 / 6 = 19 pixels. The stroke weight is
    // not included.
    return (static_cast<float>(text.size()) * Advance - 1.5f) * height / 6.0f;
}

} // namespace artgen
