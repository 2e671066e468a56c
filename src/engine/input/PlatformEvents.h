#pragma once
// Window events the engine's raw input queue has no place for: size changes, quit.
#include <optional>

namespace vz {

struct WindowSize {
    int width = 0;
    int height = 0;
};

struct PlatformEvents {
    std::optional<WindowSize> resized; // the last size change of the frame
    bool quit = false;
    void Clear() {
        resized.reset();
        quit = false;
    }
};

} // namespace vz
