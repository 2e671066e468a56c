#pragma once
// Coverage bitmaps of single glyphs, kept so that re-laid-out text does not rasterize them again.
#include "engine/render/FontLibrary.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vz {

struct GlyphBitmap {
    int width = 0;
    int height = 0; // the font's full height: row 0 is the font's ascent line
    std::vector<uint8_t> alpha;
};

/// Counts of text work, for benchmarks and for checking that unchanged labels cost nothing.
struct TextStats {
    uint64_t glyphsRasterized = 0; // glyphs drawn by FreeType
    uint64_t labelsRendered = 0;   // label bitmaps composed and uploaded
};

class GlyphCache {
public:
    static GlyphCache& Instance();
    const GlyphBitmap& Get(TTF_Font* font, char32_t codepoint);
    void Clear();
    TextStats& Stats() { return stats_; }

private:
    struct Key {
        TTF_Font* font;
        char32_t codepoint;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.font) ^ (std::hash<char32_t>()(k.codepoint) * 31);
        }
    };
    std::unordered_map<Key, GlyphBitmap, KeyHash> glyphs_;
    size_t bytes_ = 0;
    TextStats stats_;
};

} // namespace vz
