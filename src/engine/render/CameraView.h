#pragma once
// The arithmetic of an orthographic camera: world units to window pixels and back.
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace vz {

/// Sprites are authored at this many pixels per world unit.
inline constexpr float PIXELS_PER_UNIT = 64.0f;
/// Half the world height a camera shows unless its scene says otherwise (20 units in all).
inline constexpr float DEFAULT_ORTHOGRAPHIC_SIZE = 10.0f;

/// The window pixels of a viewport given as fractions of the screen with the origin at the lower
/// left (x, y, width, height), clamped to the screen; edges are rounded to whole pixels.
PixelRect ViewportPixels(const Rect& normalized, int screenWidth, int screenHeight);

struct CameraView {
    Vec2 position;                                      // world point at the viewport's centre
    float orthographicSize = DEFAULT_ORTHOGRAPHIC_SIZE; // half the visible height, world units
    PixelRect viewport;                                 // window pixels, origin top left

    /// Window pixels per world unit.
    float PixelsPerUnit() const;
    /// World point to window pixels (origin top left, y down).
    Vec2 WorldToPixel(Vec2 world) const;
    Vec2 PixelToWorld(Vec2 pixel) const;
    /// Visible world rectangle (lower-left corner and size).
    Rect WorldBounds() const;
};

} // namespace vz
