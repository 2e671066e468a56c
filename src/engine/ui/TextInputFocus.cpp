/*
 * Keeps a non-owning pointer to the focused receiver and tells the platform backend when it
 * changes. A receiver must call Release before it is destroyed.
 */
#include "engine/ui/TextInputFocus.h"

#include "engine/ui/UiSystem.h"

namespace vz::TextInputFocus {

namespace {
Backend gBackend;
ITextInputReceiver* gCurrent = nullptr;

void Switch(bool on) {
    if (!gBackend) {
        return;
    }
    Rect area{};
    if (on && gCurrent) {
        const Rect r = gCurrent->InputArea();
        // Flips the origin: on a 1080-pixel screen, y 100 with height 40 becomes 940.
        area = {r.x, static_cast<float>(UiSystem::ScreenHeight()) - r.y - r.height, r.width, r.height};
    }
    gBackend(on, area);
}
} // namespace

void SetBackend(Backend backend) {
    gBackend = std::move(backend);
}

void Set(ITextInputReceiver* receiver) {
    if (receiver == gCurrent) {
        return;
    }
    ITextInputReceiver* previous = gCurrent;
    // Changed before the callback, so a Release from the old receiver cannot clear the new focus.
    gCurrent = receiver;
    if (previous) {
        previous->OnFocusLost();
    }
    Switch(gCurrent != nullptr);
}

ITextInputReceiver* Current() {
    return gCurrent;
}

void Release(ITextInputReceiver* receiver) {
    if (receiver && receiver == gCurrent) {
        gCurrent = nullptr;
        Switch(false);
    }
}

} // namespace vz::TextInputFocus
