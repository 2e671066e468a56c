/*
 * Draws the world's sprites once for each active camera. Render collects the sprites worth drawing
 * and sorts them a single time; DrawCamera then walks that shared list, skips layers outside the
 * camera's mask, places each sprite with PlaceSprite and drops those outside the viewport. A
 * camera whose object has an active image effect can draw into a capture texture instead, which is
 * finished by the effect's Apply.
 */
#include "engine/render/WorldRenderer.h"

#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace vz {

// Larger z is drawn first, so smaller z ends up on top. Creation serials differ between sprites,
// which settles the last ties and keeps the order steady from frame to frame although std::sort is
// not stable.
bool DrawsBefore(const SpriteSortKey& a, const SpriteSortKey& b) {
    if (a.z != b.z) {
        return a.z > b.z;
    }
    if (a.sortingLayer != b.sortingLayer) {
        return a.sortingLayer < b.sortingLayer;
    }
    if (a.order != b.order) {
        return a.order < b.order;
    }
    return a.serial < b.serial;
}

SpritePlacement PlaceSprite(const CameraView& view, Vec3 position, Vec3 scale, float rotation, Vec2 pivot,
                            float pixelsPerUnit, float sourceWidth, float sourceHeight, bool flipX,
                            bool flipY) {
    SpritePlacement p;
    // Two mirrorings cancel out: flipX together with a negative scale.x draws unflipped.
    p.flipX = flipX != (scale.x < 0);
    p.flipY = flipY != (scale.y < 0);
    // Screen pixels per picture pixel: a view at 128 pixels per unit doubles a sprite of 64. A
    // zero or negative sprite value falls back to PIXELS_PER_UNIT, so it never divides.
    float unit = view.PixelsPerUnit() / (pixelsPerUnit > 0 ? pixelsPerUnit : PIXELS_PER_UNIT);
    float width = sourceWidth * std::fabs(scale.x) * unit;
    float height = sourceHeight * std::fabs(scale.y) * unit;
    // A flipped sprite mirrors about its pivot, as a negative scale would.
    float px = p.flipX ? 1 - pivot.x : pivot.x;
    float py = p.flipY ? pivot.y : 1 - pivot.y; // from the top
    Vec2 anchor = view.WorldToPixel(position.xy());
    // Rounds the edges, not the size, so adjoining sprites meet without a gap: edges at 10.4 and
    // 30.7 become 10 and 31, and a neighbour starting at 30.7 also starts at 31. The width may
    // thus vary by a pixel with position.
    float left = std::round(anchor.x - px * width);
    float top = std::round(anchor.y - py * height);
    float right = std::round(anchor.x - px * width + width);
    float bottom = std::round(anchor.y - py * height + height);
    p.dest = Rect{left, top, right - left, bottom - top};
    p.rotationDegrees = -rotation; // world angles turn anticlockwise, screen angles clockwise
    p.pivot = Vec2{px, py};
    return p;
}

void WorldRenderer::Render(Renderer& renderer) {
    PixelRect screen = renderer.OutputSize();
    Camera::SetScreenSize(screen.width, screen.height);
    stats_ = Stats{};

    sorted_.clear();
    for (SpriteRenderer* s : SpriteRenderer::All()) {
        // A fully transparent sprite (a veil waiting for its fade) costs a full blit in software.
        if (!s->isActiveAndEnabled() || s->sprite().empty() || s->color.a <= 0.0f) {
            continue;
        }
        SpriteSortKey key{s->transform().position().z, SortingLayers::IndexOf(s->sortingLayerName),
                          s->sortingOrder, s->Serial()};
        sorted_.emplace_back(key, s);
    }
    std::sort(sorted_.begin(), sorted_.end(),
              [](const auto& a, const auto& b) { return DrawsBefore(a.first, b.first); });

    for (Camera* camera : Camera::ActiveByDepth()) {
        DrawCamera(renderer, *camera, screen.width, screen.height);
        ++stats_.cameras;
    }
    // Otherwise the last camera's clip would stay in force for whatever is drawn next.
    renderer.SetClipRect(std::nullopt);
}

void WorldRenderer::DrawCamera(Renderer& renderer, Camera& camera, int screenWidth, int screenHeight) {
    CameraView view = camera.View(screenWidth, screenHeight);
    if (view.viewport.width <= 0 || view.viewport.height <= 0) {
        return;
    }
    ImageEffect* effect = camera.gameObject().GetComponent<ImageEffect>();
    std::shared_ptr<Texture> capture;
    // If BeginCapture returns null, the camera draws straight to the current target and Apply is
    // skipped.
    if (effect && effect->HasEffect()) {
        capture = effect->BeginCapture(renderer, view.viewport);
    }
    Rect area{static_cast<float>(view.viewport.x), static_cast<float>(view.viewport.y),
              static_cast<float>(view.viewport.width), static_cast<float>(view.viewport.height)};
    if (capture) {
        renderer.SetRenderTarget(capture);
        renderer.SetClipRect(std::nullopt);
        // The capture has its own origin, so the local view moves to 0, 0 and the culling bounds
        // below follow it.
        view.viewport.x = 0;
        view.viewport.y = 0;
        // Blended over black by hand, since the clear writes an opaque colour: red 0.8 at alpha
        // 0.5 becomes 0.4.
        Color bg = camera.backgroundColor;
        // The capture starts from black, as the screen under the first camera does.
        renderer.Clear(camera.clearFlags == CameraClear::SolidColor
                           ? Color{bg.r * bg.a, bg.g * bg.a, bg.b * bg.a, 1}
                           : Color::Black());
    } else {
        renderer.SetClipRect(view.viewport);
        if (camera.clearFlags == CameraClear::SolidColor) {
            // An opaque colour needs no blending: a plain fill is many times cheaper in software.
            const Color& bg = camera.backgroundColor;
            renderer.FillRect(area, bg, bg.a >= 1 ? BlendMode::None : BlendMode::Blend);
        }
    }

    // Right and bottom edges rather than sizes: a viewport at x 640 that is 640 wide gives 1280.
    float viewW = static_cast<float>(view.viewport.x + view.viewport.width);
    float viewH = static_cast<float>(view.viewport.y + view.viewport.height);
    for (const auto& [key, sprite] : sorted_) {
        if ((camera.cullingMask & Layers::Mask(sprite->gameObject().layer())) == 0) {
            continue;
        }
        // Fetched before culling, because a sprite without a source rectangle takes its size from
        // the texture.
        const std::shared_ptr<Texture>& texture = sprite->TextureFor(renderer);
        if (!texture) {
            continue;
        }
        Rect source = sprite->sourceRect;
        bool partial = source.width > 0 && source.height > 0;
        float sw = partial ? source.width : static_cast<float>(texture->Width());
        float sh = partial ? source.height : static_cast<float>(texture->Height());
        const Transform& t = sprite->transform();
        SpritePlacement place = PlaceSprite(view, t.position(), t.lossyScale(), t.rotation(), sprite->pivot,
                                            sprite->pixelsPerUnit, sw, sh, sprite->flipX, sprite->flipY);
        // The rectangle is the unrotated one, so a rotated sprite may reach into view from outside
        // it and is not culled.
        if (place.rotationDegrees == 0 && (place.dest.x >= viewW || place.dest.y >= viewH ||
                                           place.dest.x + place.dest.width <= view.viewport.x ||
                                           place.dest.y + place.dest.height <= view.viewport.y)) {
            ++stats_.spritesCulled;
            continue;
        }
        SpriteDraw d;
        if (partial) {
            d.source = source;
        }
        d.dest = place.dest;
        d.color = sprite->color;
        d.flipX = place.flipX;
        d.flipY = place.flipY;
        d.rotationDegrees = place.rotationDegrees;
        d.pivot = place.pivot;
        renderer.DrawSprite(*texture, d);
        ++stats_.spritesDrawn;
    }

    if (capture) {
        // The target is reset before Apply, so the effect does not draw into the texture it reads.
        // The view is asked for again because the local viewport was moved to the capture's
        // origin.
        renderer.SetRenderTarget(nullptr);
        effect->Apply(renderer, camera.View(screenWidth, screenHeight).viewport);
    }
}

} // namespace vz
