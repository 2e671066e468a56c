/*
 * Measures the object's preferred size and writes it to the axes set to PreferredSize, leaving the
 * others as they are.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace vz {

void ContentSizeFitter::OnEnable() {
    UiSystem::MarkLayoutDirty();
}

void ContentSizeFitter::Fit() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt || (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained)) {
        return;
    }
    // The current width is passed when it is to be kept, as a height can depend on it; -1 stands
    // for a width still to be found.
    const Vec2 preferred = PreferredSizeOf(*rt, horizontalFit == FitMode::PreferredSize ? -1 : rt->size().x);
    if (horizontalFit == FitMode::PreferredSize) {
        rt->SetSizeWithCurrentAnchors(0, preferred.x);
    }
    if (verticalFit == FitMode::PreferredSize) {
        rt->SetSizeWithCurrentAnchors(1, preferred.y);
    }
}

} // namespace vz
