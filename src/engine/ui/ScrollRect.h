#pragma once
// A scroll view: its content moves under its viewport by drag and wheel, on one or both axes, clipped
// to the viewport; Elastic lets the content overshoot while dragged and springs back, Clamped never does.
#include "engine/core/Lifetime.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace vz {

class RectTransform;

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Component, public IDragHandler, public IScrollHandler {
public:
    void Awake() override;
    void Update() override;

    WeakRef<RectTransform> content;
    /// The clipping rectangle (the object's own rect transform when not set).
    WeakRef<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// Seconds the content takes to spring back (roughly).
    float elasticity = 0.1f;
    bool inertia = true;
    /// Fraction of the speed left after one second of gliding.
    float decelerationRate = 0.135f;
    /// Canvas units per wheel step.
    float scrollSensitivity = 40;

    /// The content's anchored position.
    Vec2 contentPosition() const;
    void SetContentPosition(Vec2 position);
    /// 1 at the top, 0 at the bottom (when the content is taller than the viewport).
    float verticalNormalizedPosition() const { return NormalizedPosition(true); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(true, value); }
    /// 0 at the left, 1 at the right.
    float horizontalNormalizedPosition() const { return NormalizedPosition(false); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(false, value); }
    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;

private:
    float NormalizedPosition(bool alongY) const;
    void SetNormalizedPosition(bool alongY, float value);
    RectTransform* View() const;
    /// How far the content must move to sit inside the viewport (zero when it does).
    Vec2 Offset(Vec2 delta = {}) const;
    void Move(Vec2 position);

    bool dragging_ = false;
    Vec2 dragStartPointer_;
    Vec2 dragStartContent_;
    Vec2 velocity_;
    Vec2 lastPosition_;
    Vec2 springVelocity_;
};

} // namespace vz
