#pragma once
// Base of the widgets a player presses: interactable flag, colour tints of its target graphic by state.
#include "engine/core/Lifetime.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace vz {

class Selectable : public Component, public IPointerDownHandler {
public:
    void Awake() override;
    void Update() override;

    bool interactable = true;
    /// The graphic that is tinted (the object's own one when not set).
    WeakRef<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    /// Under a resting mouse: a little darker and cooler, so the pointer shows what it would press.
    Color highlightedColor{0.88f, 0.9f, 0.97f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// Interactable, and no canvas group above turns interaction off.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

protected:
    void ApplyTint();

private:
    bool pressed_ = false;
};

} // namespace vz
