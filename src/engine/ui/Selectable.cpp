/*
 * Picks one of four tints from the widget's state and pushes it to the target graphic. Besides
 * press and release, Update recomputes it, because UiSystem stores the hovered graphic without
 * telling the widget.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"

namespace vz {

void Selectable::Awake() {
    if (!targetGraphic) {
        targetGraphic = gameObject().GetComponent<Graphic>();
    }
    ApplyTint();
}

void Selectable::Update() {
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::InteractableAt(gameObject());
}

void Selectable::ApplyTint() {
    if (Graphic* g = targetGraphic.Get()) {
        // The first match wins, so a widget disabled while held shows disabledColor although
        // pressed_ is still true.
        g->SetTint(!IsInteractable()                   ? disabledColor
                   : pressed_                          ? pressedColor
                   : UiSystem::IsHovered(gameObject()) ? highlightedColor
                                                       : normalColor);
    }
}

void Selectable::OnPointerDown(const PointerEventData&) {
    pressed_ = IsInteractable();
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

} // namespace vz
