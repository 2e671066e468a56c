#include "engine/ui/Button.h"

namespace vz {

void Button::Press() {
    if (!IsInteractable() || !isActiveAndEnabled()) {
        return;
    }
    // A handler may add handlers or destroy this button; run the list as it was.
    auto handlers = onClick;
    for (auto& fn : handlers) {
        if (fn) {
            fn();
        }
    }
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

} // namespace vz
