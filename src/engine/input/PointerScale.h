#pragma once
// On a HiDPI screen the window is measured in points and drawn in more pixels; pointer positions
// come in points and must land on the pixels drawn there.
#include "engine/input/PlatformEvents.h"

namespace vz {

struct PointerScale {
    float x = 1.0f;
    float y = 1.0f;

    /// The scale from a window of `points` to its drawable of `pixels` (1 where either is unknown).
    static PointerScale Between(WindowSize points, WindowSize pixels);
    float PixelX(float pointX) const { return pointX * x; }
    float PixelY(float pointY) const { return pointY * y; }
};

} // namespace vz
