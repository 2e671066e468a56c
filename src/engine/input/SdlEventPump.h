#pragma once
// Polls SDL's events into the engine's input queue (pointers in window pixels, origin top left) and
// the window events beside it. The first finger of a touch screen acts as the mouse.
#include "engine/core/InputEvents.h"
#include "engine/input/PlatformEvents.h"

namespace vz {

class Gamepads;

class SdlEventPump {
public:
    /// Lets SDL's text input follow the focused text field (the IME window sits by the field).
    static void ConnectTextInput();

    /// Controllers' events go to `pads` when given.
    void Poll(InputQueue& queue, PlatformEvents& platform, Gamepads* pads = nullptr);

    /// Seconds without a mouse move after which the cursor hides (it shows again on the first move).
    static constexpr double CURSOR_HIDE_SECONDS = 3.0;

private:
    void HideIdleCursor(bool moved);

    long long finger_ = -1;           // the finger acting as the pointer, -1 when none
    unsigned long long lastMove_ = 0; // SDL ticks of the last mouse move
    bool cursorHidden_ = false;
};

} // namespace vz
