/*
 * Rasterizes a glyph at its first request and keeps only its coverage, one byte per pixel, so the
 * text colour can be chosen later. Get looks the glyph up by font and codepoint, empties the whole
 * cache when it has grown past its limit, and otherwise adds to it.
 */
#include "engine/render/GlyphCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>

namespace vz {

namespace {
// A few thousand CJK glyphs at talk-window sizes; beyond that start over rather than grow.
constexpr size_t MAX_BYTES = 8u << 20;
} // namespace

GlyphCache& GlyphCache::Instance() {
    static GlyphCache cache;
    return cache;
}

void GlyphCache::Clear() {
    glyphs_.clear();
    bytes_ = 0;
}

const GlyphBitmap& GlyphCache::Get(TTF_Font* font, char32_t codepoint) {
    Key key{font, codepoint};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        return it->second;
    }
    // Checked before adding, so the total can pass the limit by one glyph. Clearing ends the
    // references that earlier calls returned.
    if (bytes_ > MAX_BYTES) {
        Clear();
    }
    GlyphBitmap bitmap;
    ++stats_.glyphsRasterized;
    SDL_Color white{255, 255, 255, 255};
    // A failed rendering leaves an empty bitmap, which is cached as well and not tried again.
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, codepoint, white);
    if (surface) {
        SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? surface
                                : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb) {
            bitmap.width = argb->w;
            bitmap.height = argb->h;
            bitmap.alpha.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
            SDL_LockSurface(argb);
            for (int y = 0; y < argb->h; ++y) {
                // Rows are stepped by pitch because a surface may pad them beyond its width.
                const auto* row = reinterpret_cast<const uint32_t*>(
                    static_cast<const uint8_t*>(argb->pixels) + static_cast<ptrdiff_t>(y) * argb->pitch);
                for (int x = 0; x < argb->w; ++x) {
                    // ARGB8888 keeps alpha in the top byte: 0x80FFFFFF gives 128.
                    bitmap.alpha[static_cast<size_t>(y * argb->w + x)] = static_cast<uint8_t>(row[x] >> 24);
                }
            }
            SDL_UnlockSurface(argb);
            if (argb != surface) {
                SDL_FreeSurface(argb);
            }
        }
        SDL_FreeSurface(surface);
    }
    // The fixed size is counted too, so glyphs without pixels also move the cache towards its
    // limit.
    bytes_ += bitmap.alpha.size() + sizeof(GlyphBitmap);
    return glyphs_.emplace(key, std::move(bitmap)).first->second;
}

} // namespace vz
