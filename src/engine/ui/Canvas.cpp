/*
 * Keeps a list of live canvases, which they join in Awake and leave in OnDestroy, and derives each
 * canvas's size in its own units from the screen size and its scaler.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace vz {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}
} // namespace

void Canvas::Awake() {
    if (!gameObject().GetComponent<RectTransform>()) {
        gameObject().AddComponent<RectTransform>();
    }
    Registry().push_back(this);
    Refresh(UiSystem::ScreenWidth(), UiSystem::ScreenHeight());
    // Needed even after Refresh, which marks nothing when the result equals the defaults, such as
    // 1280 by 720 at scale 1.
    UiSystem::MarkLayoutDirty();
}

void Canvas::OnDestroy() {
    std::erase(Registry(), this);
    UiSystem::MarkLayoutDirty();
}

const std::vector<Canvas*>& Canvas::All() {
    return Registry();
}

Canvas* Canvas::RootOf(const GameObject& object) {
    Canvas* found = nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (Canvas* c = o->GetComponent<Canvas>()) {
            // No early exit: with nested canvases the outermost one wins.
            found = c;
        }
    }
    return found;
}

void Canvas::Refresh(int screenWidth, int screenHeight) {
    const CanvasScaler* scaler = gameObject().GetComponent<CanvasScaler>();
    float scale = scaler ? scaler->ScaleFor(screenWidth, screenHeight) : 1.0f;
    // Written as a negation so that NaN is caught too; the divisions below need a finite positive
    // scale.
    if (!(scale > 0.0f) || !std::isfinite(scale)) {
        scale = 1.0f;
    }
    // A 1920 by 1080 screen at scale 1.5 gives a canvas of 1280 by 720 units.
    const Vec2 size{static_cast<float>(screenWidth) / scale, static_cast<float>(screenHeight) / scale};
    if (scale != scaleFactor_ || !(size == size_)) {
        scaleFactor_ = scale;
        size_ = size;
        UiSystem::MarkLayoutDirty();
    }
}

} // namespace vz
