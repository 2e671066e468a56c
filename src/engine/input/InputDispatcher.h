#pragma once
// Empties the raw input queue once a frame: keys into the keyboard state and the focused text field,
// typed and composed text into the focused field, pointers to the UI (the top-most element that
// catches touches takes a press; its click comes on a release over it) or else to the world surface.
#include "engine/core/InputEvents.h"
#include "engine/core/Lifetime.h"
#include "engine/input/PlatformEvents.h"
#include "engine/ui/PointerHandlers.h"

namespace vz {

class Component;

class InputDispatcher {
public:
    /// Pixels a pressed pointer must travel before it becomes a drag (and no longer clicks).
    float dragThreshold = 10;

    void Dispatch(InputQueue& queue, PlatformEvents& platform);

    bool PressIsOnUi() const { return pressed_ && pressOnUi_; }

private:
    void Press(Vec2 position);
    void Move(Vec2 position);
    void Release(Vec2 position);
    void Wheel(const WheelEvent& wheel);

    bool pressed_ = false;
    bool pressOnUi_ = false;
    bool dragging_ = false;
    PointerEventData data_;
    WeakRef<Component> pressTarget_;
    WeakRef<Component> dragTarget_;
};

} // namespace vz
