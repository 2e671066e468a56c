/*
 * Maps viewport fractions to whole pixels, then converts points by their offset from the
 * viewport's centre times one scale for both axes. That scale comes from the height alone, so a
 * wider viewport shows more world instead of stretching it.
 */
#include "engine/render/CameraView.h"

#include <algorithm>
#include <cmath>

namespace vz {

PixelRect ViewportPixels(const Rect& r, int screenWidth, int screenHeight) {
    auto edge = [](float fraction, int size) {
        return std::clamp(static_cast<int>(std::lround(fraction * static_cast<float>(size))), 0, size);
    };
    // Rounding edges rather than sizes lets neighbours meet: at width 101 the halves are 0 to 51
    // and 51 to 101.
    int left = edge(r.x, screenWidth);
    int right = edge(r.x + r.width, screenWidth);
    int bottom = edge(r.y, screenHeight);
    int top = edge(r.y + r.height, screenHeight);
    return PixelRect{left, screenHeight - top, std::max(0, right - left), std::max(0, top - bottom)};
}

float CameraView::PixelsPerUnit() const {
    // A height of 720 with size 10 gives 36 pixels per unit; a size of zero or less gives 0, which
    // the inverse conversions check before dividing.
    return orthographicSize > 0 ? static_cast<float>(viewport.height) / (2.0f * orthographicSize) : 0.0f;
}

Vec2 CameraView::WorldToPixel(Vec2 world) const {
    float ppu = PixelsPerUnit();
    float cx = static_cast<float>(viewport.x) + static_cast<float>(viewport.width) * 0.5f;
    float cy = static_cast<float>(viewport.y) + static_cast<float>(viewport.height) * 0.5f;
    // World y grows upwards and pixel y downwards, hence the minus.
    return {cx + (world.x - position.x) * ppu, cy - (world.y - position.y) * ppu};
}

Vec2 CameraView::PixelToWorld(Vec2 pixel) const {
    float ppu = PixelsPerUnit();
    if (ppu == 0) {
        return position;
    }
    float cx = static_cast<float>(viewport.x) + static_cast<float>(viewport.width) * 0.5f;
    float cy = static_cast<float>(viewport.y) + static_cast<float>(viewport.height) * 0.5f;
    return {position.x + (pixel.x - cx) / ppu, position.y - (pixel.y - cy) / ppu};
}

Rect CameraView::WorldBounds() const {
    float ppu = PixelsPerUnit();
    if (ppu == 0) {
        return {position.x, position.y, 0, 0};
    }
    float w = static_cast<float>(viewport.width) / ppu;
    float h = static_cast<float>(viewport.height) / ppu;
    return {position.x - w * 0.5f, position.y - h * 0.5f, w, h};
}

} // namespace vz
