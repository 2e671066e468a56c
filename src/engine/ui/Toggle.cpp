/*
 * Keeps the on/off state and switches the check graphic's whole object to match. Awake applies the
 * initial state without calling handlers.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/GameObject.h"

namespace vz {

void Toggle::Awake() {
    Selectable::Awake();
    isOn_ = initialIsOn;
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* g = graphic.Get()) {
        g->gameObject().SetActive(isOn_);
    }
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_) {
        return;
    }
    isOn_ = on;
    ShowState();
    if (notify) {
        // Runs over a copy, so a handler may add or remove handlers meanwhile.
        auto handlers = onValueChanged;
        for (auto& fn : handlers) {
            if (fn) {
                fn(isOn_);
            }
        }
    }
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) {
        SetIsOn(!isOn_);
    }
}

} // namespace vz
