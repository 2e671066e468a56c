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

private:
    long long finger_ = -1; // the finger acting as the pointer, -1 when none
};

} // namespace vz
