#pragma once
// A screen-space canvas: the root of a UI tree, drawn over the world in the order of sortingOrder.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vz {

class Canvas : public Component {
public:
    void Awake() override;
    void OnDestroy() override;

    /// Canvases with a higher order are drawn later (on top) and hit first.
    int sortingOrder = 0;

    /// Canvas units per screen pixel inverse: screen pixels = canvas units × scaleFactor.
    float scaleFactor() const { return scaleFactor_; }
    /// Size of the canvas in its own units.
    Vec2 size() const { return size_; }
    /// Re-reads the screen size and the scaler; marks the layout dirty when either changed.
    void Refresh(int screenWidth, int screenHeight);

    /// Every live canvas in creation order.
    static const std::vector<Canvas*>& All();
    /// The canvas at the root of this object's UI tree (null outside any canvas).
    static Canvas* RootOf(const GameObject& object);

private:
    float scaleFactor_ = 1;
    Vec2 size_{1280, 720};
};

} // namespace vz
