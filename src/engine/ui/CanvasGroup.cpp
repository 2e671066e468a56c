/*
 * Answers both questions by walking from the object up through its parents and combining the
 * enabled groups met on the way.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"

namespace vz {

float CanvasGroup::AlphaOf(const GameObject& object) {
    float alpha = 1;
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (const CanvasGroup* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) {
            // An alpha of 0.5 inside a group of 0.8 gives 0.4, or 0.5 when the inner group ignores
            // its parents.
            alpha *= g->alpha;
            if (g->ignoreParentGroups) {
                break;
            }
        }
    }
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (const CanvasGroup* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) {
            // Checked before the break, so a group that ignores its parents still counts itself.
            if (!g->interactable) {
                return false;
            }
            if (g->ignoreParentGroups) {
                break;
            }
        }
    }
    return true;
}

} // namespace vz
