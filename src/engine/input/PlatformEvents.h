#pragma once
// Window events the engine's raw input queue has no place for: wheel steps, size changes, quit.
#include <deque>
#include <optional>

namespace vz {

struct WheelEvent {
    float x = 0;
    float y = 0; // > 0: away from the user (scroll up)
};

struct WindowSize {
    int width = 0;
    int height = 0;
};

struct PlatformEvents {
    std::deque<WheelEvent> wheels;
    std::optional<WindowSize> resized; // the last size change of the frame
    bool quit = false;
    void Clear() {
        wheels.clear();
        resized.reset();
        quit = false;
    }
};

} // namespace vz
