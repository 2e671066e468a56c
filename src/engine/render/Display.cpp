#include "engine/render/Display.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>

namespace vz::Display {

namespace {

struct StandIn {
    Size desktop{1920, 1080};
    std::vector<Size> modes;
    Size window{1280, 720};
    bool fullScreen = false;
};

SDL_Window* window_ = nullptr;

StandIn& Recorded() {
    static StandIn s;
    return s;
}

int DisplayIndex() {
    int index = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    // SDL reports failure as a negative index; the first display then serves instead.
    return index < 0 ? 0 : index;
}

} // namespace

void Attach(SDL_Window* window) {
    window_ = window;
}

void SetStandInDesktop(Size desktop, std::vector<Size> modes) {
    Recorded().desktop = desktop;
    Recorded().modes = std::move(modes);
}

void ResetStandIn() {
    Recorded() = StandIn{};
}

Size DesktopSize() {
    if (!window_) {
        return Recorded().desktop;
    }
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(DisplayIndex(), &mode) != 0) {
        Log::Warn("display: the desktop size is unknown ({}); assuming 1280x720", SDL_GetError());
        return {1280, 720};
    }
    return {mode.w, mode.h};
}

std::vector<Size> Modes() {
    std::vector<Size> sizes;
    if (!window_) {
        sizes = Recorded().modes;
    } else {
        const int display = DisplayIndex();
        const int count = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode{};
            if (SDL_GetDisplayMode(display, i, &mode) == 0) {
                sizes.push_back({mode.w, mode.h});
            }
        }
    }
    if (sizes.empty()) {
        sizes.push_back(DesktopSize());
    }
    // Sorting puts equal sizes side by side, as unique needs. SDL lists a size again for each
    // refresh rate, so repeats are normal.
    std::sort(sizes.begin(), sizes.end(), [](const Size& a, const Size& b) {
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

Size WindowSize() {
    if (!window_) {
        // The windowed size stays recorded during full screen and shows again afterwards.
        return Recorded().fullScreen ? Recorded().desktop : Recorded().window;
    }
    Size s;
    SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

bool IsFullScreen() {
    if (!window_) {
        return Recorded().fullScreen;
    }
    // This SDL constant includes the plain full-screen bit, so a nonzero result covers both kinds
    // of full screen.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SetWindowSize(Size size) {
    size.width = std::max(1, size.width);
    size.height = std::max(1, size.height);
    if (!window_) {
        Recorded().window = size;
        return;
    }
    SDL_SetWindowSize(window_, size.width, size.height);
    // Centring follows the resize because SDL works out the position from the window's current
    // size.
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(DisplayIndex()),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(DisplayIndex()));
}

void SetFullScreen(bool fullScreen) {
    if (!window_) {
        Recorded().fullScreen = fullScreen;
        return;
    }
    // A failure is only logged, so callers learn the actual state from IsFullScreen.
    if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warn("display: cannot switch to {} ({})", fullScreen ? "full screen" : "a window",
                  SDL_GetError());
    }
}

} // namespace vz::Display
