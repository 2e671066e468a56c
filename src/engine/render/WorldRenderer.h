#pragma once
// The world draw pass: every camera, from the lowest depth up, draws the sprites of its layers
// back to front.
#include "engine/render/CameraView.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace vz {

class Camera;
class SpriteRenderer;

/// What decides the drawing order of a sprite.
struct SpriteSortKey {
    float z = 0;          // depth: larger z is further away and drawn first
    int sortingLayer = 0; // position in the sorting-layer list
    int order = 0;        // order in layer
    uint64_t serial = 0;  // creation order, last resort
};
/// True when `a` is drawn before (under) `b`.
bool DrawsBefore(const SpriteSortKey& a, const SpriteSortKey& b);

/// Where a sprite lands in window pixels (edges rounded to whole pixels), for a given view.
struct SpritePlacement {
    Rect dest;
    bool flipX = false;
    bool flipY = false;
    float rotationDegrees = 0; // clockwise on screen
    Vec2 pivot;                // fraction of dest, from its top left
};
SpritePlacement PlaceSprite(const CameraView& view, Vec3 worldPosition, Vec3 worldScale, float worldRotation,
                            Vec2 pivot, float pixelsPerUnit, float sourceWidth, float sourceHeight,
                            bool flipX, bool flipY);

class WorldRenderer {
public:
    struct Stats {
        int cameras = 0;
        int spritesDrawn = 0;
        int spritesCulled = 0;
    };

    /// Draws all cameras onto the screen of the renderer (whose output must be the window).
    void Render(Renderer& renderer);
    const Stats& LastStats() const { return stats_; }

private:
    void DrawCamera(Renderer& renderer, Camera& camera, int screenWidth, int screenHeight);

    std::vector<std::pair<SpriteSortKey, SpriteRenderer*>> sorted_;
    Stats stats_;
};

} // namespace vz
