#include "engine/render/TextLayout.h"

#include "engine/render/LineBreaks.h"
#include "engine/render/RichText.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vz {

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            auto cont = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cont >> 6) != 0x2) {
                ok = false;
                break;
            }
            c = (c << 6) | (cont & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

namespace {

struct Item {
    char32_t c;
    TTF_Font* font;
    float advance;
    float ascent;
    float lineSkip;
};

float Advance(TTF_Font* font, char32_t c, char32_t previous) {
    int advance = 0;
    if (TTF_GlyphMetrics32(font, c, nullptr, nullptr, nullptr, nullptr, &advance) != 0) {
        return 0;
    }
    float kern = previous ? static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font, previous, c)) : 0.0f;
    return static_cast<float>(advance) + kern;
}

std::vector<Item> Shape(std::string_view text, const TextStyle& style) {
    std::vector<TextRun> runs =
        style.richText ? ParseRichText(text) : std::vector<TextRun>{TextRun{std::string(text), std::nullopt}};
    std::vector<Item> items;
    for (const TextRun& run : runs) {
        const FontSet& set = FontLibrary::Instance().Get(style.font, run.size.value_or(style.size));
        if (set.Empty()) {
            continue;
        }
        char32_t previous = 0;
        TTF_Font* previousFont = nullptr;
        for (char32_t c : DecodeUtf8(run.text)) {
            if (c == U'\r') {
                continue;
            }
            TTF_Font* font = set.ForCodepoint(c == U'\n' ? U' ' : c);
            float advance = c == U'\n' ? 0.0f : Advance(font, c, font == previousFont ? previous : 0);
            items.push_back({c, font, advance, static_cast<float>(TTF_FontAscent(font)),
                             static_cast<float>(TTF_FontLineSkip(font))});
            previous = c;
            previousFont = font;
        }
    }
    return items;
}

// The ideographic space is not one of these: it fills a full cell, wraps and takes width as the
// characters around it do (a blank of the same shape must lay out as the text it stands for).
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

} // namespace

size_t CharacterCount(std::string_view text, bool richText) {
    const std::u32string all = DecodeUtf8(richText ? StripRichText(text) : std::string(text));
    return all.size() - static_cast<size_t>(std::count(all.begin(), all.end(), U'\r'));
}

TextLayout LayoutText(std::string_view text, const TextStyle& style, float wrapWidth) {
    std::vector<Item> items = Shape(text, style);
    float defaultSkip = 0;
    float defaultAscent = 0;
    if (const FontSet& set = FontLibrary::Instance().Get(style.font, style.size); !set.Empty()) {
        defaultSkip = static_cast<float>(TTF_FontLineSkip(set.Primary()));
        defaultAscent = static_cast<float>(TTF_FontAscent(set.Primary()));
    }

    std::u32string codepoints;
    codepoints.reserve(items.size());
    for (const Item& it : items) {
        codepoints.push_back(it.c);
    }
    std::vector<bool> mayBreakBefore;
    std::vector<bool> space(items.size()); // spaces hang past the edge and vanish at a break
    for (size_t i = 0; i < items.size(); ++i) {
        space[i] = IsSpace(items[i].c);
    }
    if (style.breakLike.empty()) {
        mayBreakBefore = LineBreakOpportunities(codepoints);
    } else {
        const std::string plain = style.richText ? StripRichText(style.breakLike) : style.breakLike;
        std::u32string like = DecodeUtf8(plain);
        std::erase(like, U'\r');
        mayBreakBefore = LineBreakOpportunities(like);
        // Where the shown text runs longer than the model, its own rules take over.
        const std::vector<bool> own = LineBreakOpportunities(codepoints);
        mayBreakBefore.resize(codepoints.size(), false);
        for (size_t i = 0; i < codepoints.size(); ++i) {
            if (i < like.size()) {
                space[i] = IsSpace(like[i]);
            } else {
                mayBreakBefore[i] = own[i];
            }
        }
    }

    // Greedy breaking: split into lines of item index ranges [begin, end).
    struct Span {
        size_t begin, end;
    };
    std::vector<Span> spans;
    size_t lineStart = 0;
    float width = 0;
    size_t lastBreak = SIZE_MAX; // first item of the next line if we break at the last opportunity
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.c == U'\n') {
            spans.push_back({lineStart, i});
            lineStart = i + 1;
            width = 0;
            lastBreak = SIZE_MAX;
            continue;
        }
        if (mayBreakBefore[i] && i > lineStart) {
            lastBreak = i;
        }
        // A hair of slack so that text given exactly its preferred width stays on one line.
        bool overflows =
            wrapWidth > 0 && !space[i] && i > lineStart && width + it.advance > wrapWidth + 0.01f;
        if (overflows) {
            // Without an opportunity on the line (one long word) the line is cut where it is full.
            size_t next = lastBreak != SIZE_MAX && lastBreak > lineStart ? lastBreak : i;
            spans.push_back({lineStart, next});
            // Spaces at the break vanish; `i` itself is not a space, so this stops there at the latest.
            while (next < i && space[next]) {
                ++next;
            }
            lineStart = next;
            lastBreak = SIZE_MAX;
            width = 0;
            for (size_t k = lineStart; k < i; ++k) {
                width += items[k].advance;
            }
        }
        width += it.advance;
    }
    spans.push_back({lineStart, items.size()});

    TextLayout layout;
    float top = 0;
    for (const Span& span : spans) {
        TextLine line;
        line.firstGlyph = layout.glyphs.size();
        float ascent = 0;
        float skip = 0;
        float pen = 0;
        float visible = 0;
        for (size_t k = span.begin; k < span.end; ++k) {
            ascent = std::max(ascent, items[k].ascent);
            skip = std::max(skip, items[k].lineSkip);
        }
        if (skip == 0) {
            ascent = defaultAscent;
            skip = defaultSkip;
        }
        for (size_t k = span.begin; k < span.end; ++k) {
            layout.glyphs.push_back({items[k].c, items[k].font, pen, top + ascent, k});
            pen += items[k].advance;
            if (!IsSpace(items[k].c)) {
                visible = pen;
            }
        }
        line.glyphCount = layout.glyphs.size() - line.firstGlyph;
        line.width = visible;
        line.top = top;
        line.height = skip;
        layout.widestLine = std::max(layout.widestLine, visible);
        layout.lines.push_back(line);
        top += skip * style.lineSpacing;
    }
    if (!layout.lines.empty()) {
        // The last line needs only its own height, not the gap to a following one.
        layout.height = layout.lines.back().top + layout.lines.back().height;
    }
    layout.width = wrapWidth > 0 ? wrapWidth : layout.widestLine;
    float factor = style.horizontal == HorizontalAlign::Left     ? 0.0f
                   : style.horizontal == HorizontalAlign::Center ? 0.5f
                                                                 : 1.0f;
    for (TextLine& line : layout.lines) {
        float shift = std::floor((layout.width - line.width) * factor);
        line.left = shift;
        for (size_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            layout.glyphs[g].x += shift;
        }
    }
    return layout;
}

float PreferredWidth(std::string_view text, const TextStyle& style) {
    return LayoutText(text, style, 0).widestLine;
}

} // namespace vz
