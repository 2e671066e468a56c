/*
 * Computes the pixels per point of each axis on its own, keeping 1 where a size is not positive:
 * 2880 pixels over 1440 points give 2.
 */
#include "engine/input/PointerScale.h"

namespace vz {

PointerScale PointerScale::Between(WindowSize points, WindowSize pixels) {
    PointerScale s;
    if (points.width > 0 && pixels.width > 0) {
        s.x = static_cast<float>(pixels.width) / static_cast<float>(points.width);
    }
    if (points.height > 0 && pixels.height > 0) {
        s.y = static_cast<float>(pixels.height) / static_cast<float>(points.height);
    }
    return s;
}

} // namespace vz
