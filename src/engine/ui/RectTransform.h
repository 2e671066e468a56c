#pragma once
// The rect-transform model: a rectangle placed relative to its parent's rectangle by anchors (fractions
// of the parent), a pivot (fraction of itself), an anchored position (pivot offset from the anchor
// point) and a size delta (size beyond the anchors' span). Coordinates are canvas units with the origin
// at the lower left and y up. Rectangles are cached until the UI's layout generation changes.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vz {

class Canvas;

class RectTransform : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    /// The size last given by code or data rather than by a layout group; a layout that controls
    /// sizes reads it as the preferred size of elements that have no other.
    Vec2 authoredSize() const;
    /// Sets the size delta as a layout group does (the authored size stays).
    void SetLayoutSizeDelta(Vec2 v);
    /// Sets the size on one axis (0 = x, 1 = y) whatever the anchors are.
    void SetSizeWithCurrentAnchors(int axis, float size);

    /// Position of the pivot relative to the parent's pivot.
    Vec2 localPosition() const;
    void SetLocalPosition(Vec2 p);

    /// The rectangle in canvas units (lower-left corner and size).
    Rect worldRect() const;
    /// The rectangle relative to the own pivot, as a layout sees it.
    Rect rect() const;
    Vec2 size() const;
    /// The rectangle in screen pixels, origin at the lower left.
    Rect screenRect() const;

    /// The parent's rect transform, or null at a canvas root.
    RectTransform* parentRect() const;
    Canvas* canvas() const;

    /// Computes a child's rectangle inside a parent rectangle (the arithmetic of the model).
    static Rect Place(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                      Vec2 sizeDelta);

private:
    void Changed(const Vec2& before, const Vec2& after);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100, 100};
    Vec2 authoredSizeDelta_{100, 100};

    mutable uint64_t cachedGeneration_ = 0;
    mutable Rect cachedRect_{};
    mutable const GameObject* cachedParentObject_ = nullptr;
    mutable RectTransform* cachedParent_ = nullptr;
    mutable Canvas* cachedCanvas_ = nullptr;
};

} // namespace vz
