#pragma once
// Places the glyphs of a label: fonts and sizes per run, line breaks, alignment.
#include "engine/render/FontLibrary.h"

#include <string>
#include <string_view>
#include <vector>

namespace vz {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

/// How a label looks (the colour is applied when drawing, so it is not part of the layout).
struct TextStyle {
    std::string font = Fonts::SANS_JAPANESE;
    int size = 24;            // pixels
    float lineSpacing = 1.0f; // multiple of the font's line height
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool richText = true; // read `<size=N>` tags
    /// When set, lines break where they would in this text (markup read alike): a text revealed a
    /// piece at a time, its rest filled with blanks, keeps the lines of the whole text.
    std::string breakLike;
    bool operator==(const TextStyle&) const = default;
};

struct PlacedGlyph {
    char32_t codepoint;
    TTF_Font* font;
    float x;          // left of the pen position, from the left of the layout box
    float baseline;   // from the top of the layout box
    size_t character; // index among the text's characters (CharacterCount's count)
};

struct TextLine {
    size_t firstGlyph = 0;
    size_t glyphCount = 0;
    float left = 0;  // where the line starts after alignment
    float width = 0; // advance of the visible glyphs
    float top = 0;
    float height = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    float width = 0; // the box: the wrap width when wrapping, else the widest line
    float height = 0;
    float widestLine = 0;
};

/// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

/// Lays out `text` (markup when style.richText) wrapping at `wrapWidth` pixels (0: only at line feeds).
TextLayout LayoutText(std::string_view text, const TextStyle& style, float wrapWidth = 0);
/// The characters a text lays out (markup read when `richText`; carriage returns do not count).
size_t CharacterCount(std::string_view text, bool richText);
/// The width the text needs without wrapping (its widest line).
float PreferredWidth(std::string_view text, const TextStyle& style);

} // namespace vz
