/*
 * Finds the topmost sprite under a screen point by looking at the pixels of its picture, not just
 * its box. PickSprite sorts the eligible sprites front to back once, then goes through the cameras
 * from the last drawn to the first, places each sprite in that camera's view and maps the point
 * back to a picture pixel. PictureOpaqueAt judges that pixel from an alpha mask, which MaskOf
 * loads on first use and keeps in an unlocked static cache.
 */
#include "engine/render/SpritePicking.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Resources.h"

namespace vz {

namespace {

// Alpha of a picture, one byte a pixel; empty when the file could not be read.
struct AlphaMask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;
};

const AlphaMask& MaskOf(const std::string& resourcePath) {
    static std::unordered_map<std::string, AlphaMask> cache;
    // The entry is made before loading, so a picture that fails to load stays cached as a 0 by 0
    // mask and is not tried again. References to map entries survive later insertions, so callers
    // may hold on to the result.
    auto [it, fresh] = cache.try_emplace(resourcePath);
    if (!fresh) {
        return it->second;
    }
    const auto file = Resources::Locate(resourcePath, {".png", ""});
    SDL_Surface* loaded = file ? IMG_Load(file->c_str()) : nullptr;
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        return it->second;
    }
    AlphaMask& mask = it->second;
    mask.width = rgba->w;
    mask.height = rgba->h;
    mask.alpha.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Surface rows may be padded, so they are stepped by pitch, while the mask is packed at
        // exactly width bytes a row.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            // RGBA32 fixes the byte order as R, G, B, A on every platform, which puts alpha at
            // offset 3.
            mask.alpha[static_cast<size_t>(y) * static_cast<size_t>(rgba->w) + static_cast<size_t>(x)] =
                row[x * 4 + 3];
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return mask;
}

constexpr uint8_t kSeen = 128; // half transparent and more opaque counts as seen

} // namespace

bool PictureOpaqueAt(const std::string& resourcePath, int x, int y) {
    const AlphaMask& mask = MaskOf(resourcePath);
    // Must come before the lookup; it also answers false for the empty mask of an unreadable
    // picture.
    if (x < 0 || y < 0 || x >= mask.width || y >= mask.height) {
        return false;
    }
    return mask.alpha[static_cast<size_t>(y) * static_cast<size_t>(mask.width) + static_cast<size_t>(x)] >=
           kSeen;
}

SpriteRenderer* PickSprite(Vec2 screenPoint, const std::function<bool(const SpriteRenderer&)>& accept) {
    std::vector<std::pair<SpriteSortKey, SpriteRenderer*>> sorted;
    for (SpriteRenderer* s : SpriteRenderer::All()) {
        if (s->isActiveAndEnabled() && !s->sprite().empty() && s->color.a > 0.0f && accept(*s)) {
            sorted.emplace_back(SpriteSortKey{s->transform().position().z,
                                              SortingLayers::IndexOf(s->sortingLayerName), s->sortingOrder,
                                              s->Serial()},
                                s);
        }
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return DrawsBefore(b.first, a.first); }); // topmost first
    const int screenWidth = Camera::ScreenWidth();
    const int screenHeight = Camera::ScreenHeight();
    // Screen points count y from the bottom, viewports from the top: at height 720, y 700 becomes
    // 20.
    const Vec2 pixel{screenPoint.x, static_cast<float>(screenHeight) - screenPoint.y}; // from the top
    std::vector<Camera*> cameras = Camera::ActiveByDepth();
    std::reverse(cameras.begin(), cameras.end()); // the last camera draws over the others
    for (Camera* camera : cameras) {
        const CameraView view = camera->View(screenWidth, screenHeight);
        const PixelRect& vp = view.viewport;
        // Right and bottom edges are exclusive, so a point on the border of two adjoining
        // viewports belongs to one of them.
        if (pixel.x < static_cast<float>(vp.x) || pixel.y < static_cast<float>(vp.y) ||
            pixel.x >= static_cast<float>(vp.x + vp.width) ||
            pixel.y >= static_cast<float>(vp.y + vp.height)) {
            continue;
        }
        for (const auto& [key, sprite] : sorted) {
            if ((camera->cullingMask & Layers::Mask(sprite->gameObject().layer())) == 0) {
                continue;
            }
            const AlphaMask& mask = MaskOf(sprite->sprite());
            const Rect source = sprite->sourceRect;
            // An empty source rectangle stands for the whole picture, whose size then comes from
            // the mask.
            const bool partial = source.width > 0 && source.height > 0;
            const float sw = partial ? source.width : static_cast<float>(mask.width);
            const float sh = partial ? source.height : static_cast<float>(mask.height);
            if (sw <= 0 || sh <= 0) {
                continue;
            }
            const Transform& t = sprite->transform();
            const SpritePlacement place =
                PlaceSprite(view, t.position(), t.lossyScale(), t.rotation(), sprite->pivot,
                            sprite->pixelsPerUnit, sw, sh, sprite->flipX, sprite->flipY);
            const Rect& d = place.dest;
            // The box test and the mapping below hold only for an axis-aligned rectangle, so a
            // rotated sprite is passed over.
            if (place.rotationDegrees != 0 || d.width <= 0 || d.height <= 0 || pixel.x < d.x ||
                pixel.y < d.y || pixel.x >= d.x + d.width || pixel.y >= d.y + d.height) {
                continue;
            }
            // With d.x 100, d.width 64 and pixel.x 116, u is 0.25, or 0.75 when flipped; a source
            // at x 32, 16 wide, then gives column 32 + 12 = 44.
            float u = (pixel.x - d.x) / d.width;
            float v = (pixel.y - d.y) / d.height;
            u = place.flipX ? 1 - u : u;
            v = place.flipY ? 1 - v : v;
            const int x = static_cast<int>((partial ? source.x : 0) + u * sw);
            const int y = static_cast<int>((partial ? source.y : 0) + v * sh);
            // A see-through pixel lets the search go on to the sprites behind, and then to the
            // cameras drawn earlier.
            if (PictureOpaqueAt(sprite->sprite(), x, y)) {
                return sprite;
            }
        }
    }
    return nullptr;
}

} // namespace vz
