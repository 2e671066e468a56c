#pragma once
// Alpha, interactivity and touch blocking for a whole subtree; nested groups multiply.
#include "engine/scene/Component.h"

namespace vz {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    /// Starts a fresh chain here instead of combining with the groups above.
    bool ignoreParentGroups = false;

    /// The combined alpha of every group from the object up to its canvas.
    static float AlphaOf(const GameObject& object);
    /// False when a group above (or on) the object turns interaction off.
    static bool InteractableAt(const GameObject& object);
};

} // namespace vz
