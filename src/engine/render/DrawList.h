#pragma once
// The drawing of one frame kept as a list, so that the next frame can tell what it changed on screen.
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace vz {

/// One recorded call; textures are known by serial so that a freed picture never matches a new one.
struct RecordedDraw {
    enum class Kind : uint8_t { Clear, Fill, Sprite, Target };
    Kind kind = Kind::Sprite;
    SpriteDraw draw; // Fill: dest, color and blend; Clear: color
    bool hasClip = false;
    PixelRect clip{};
    uint64_t texture = 0; // Sprite: the picture; Target: the target (0 for the window)

    bool operator==(const RecordedDraw&) const = default;
};

/// What of the screen has to be drawn again.
struct Repaint {
    enum class Kind { Nothing, Region, Everything };
    Kind kind = Kind::Everything;
    PixelRect region{};             // Region only: the bounds of `parts`
    std::vector<PixelRect> parts{}; // Region only: the places that changed, apart from each other
};

/// Pixels a call can touch on a `screen`-sized target (clipped, one pixel wider for rounding).
PixelRect DrawBounds(const RecordedDraw& draw, PixelRect screen);

/// Compares two frames drawn on the same `screen`. Calls the two share at the start and at the end
/// draw the same pixels, so only the calls between can have changed anything; between, where both
/// frames make as many calls, a call that is the same in both changes nothing by itself. The region is
/// the bounds of the changed calls, before and now, kept as a few parts where they lie apart (two
/// markers pulsing at both ends of a map). Drawing into other targets makes everything suspect.
Repaint CompareFrames(const std::vector<RecordedDraw>& before, const std::vector<RecordedDraw>& now,
                      PixelRect screen);

/// True when two pixel rectangles overlap.
bool Overlaps(const PixelRect& a, const PixelRect& b);
/// The part of `a` inside `b` (empty when they do not overlap).
PixelRect Intersection(const PixelRect& a, const PixelRect& b);

} // namespace vz
