/*
 * Gives drawable UI components their rectangle and final colour, and converts canvas rectangles to
 * renderer pixels.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace vz {

Rect UiDrawContext::ToPixels(const Rect& r) const {
    const float left = std::round(r.x * scale);
    const float right = std::round((r.x + r.width) * scale);
    // Flips the y axis: on a 720 pixel screen at scale 2, y = 10 with height 50 gives top 600 and
    // bottom 700. Edges are rounded instead of sizes, so rectangles that touch still meet without
    // a gap.
    const float top = std::round(static_cast<float>(screenHeight) - (r.y + r.height) * scale);
    const float bottom = std::round(static_cast<float>(screenHeight) - r.y * scale);
    return {left, top, right - left, bottom - top};
}

void Graphic::Awake() {
    rect_ = gameObject().GetComponent<RectTransform>();
    if (!rect_) {
        rect_ = gameObject().AddComponent<RectTransform>();
    }
}

Color Graphic::DrawColor(float groupAlpha) const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * groupAlpha};
}

} // namespace vz
