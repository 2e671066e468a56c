#include "engine/render/Window.h"

#include "engine/core/Log.h"
#include "engine/render/Display.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>

namespace vz {

namespace {

bool HasDisplayEnvironment() {
#if defined(__EMSCRIPTEN__)
    return true; // the page's canvas
#else
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
#endif
}

} // namespace

Window::Result Window::Create(const WindowOptions& options) {
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    bool driverRequested = requested && *requested;
    // Nothing to show on: say so in one line, before SDL's probing adds messages of its own.
    if (!options.headless && !driverRequested && !HasDisplayEnvironment()) {
        return {nullptr, "No display found: set DISPLAY, or run with --headless"};
    }
    // Headless forces the offscreen driver. With only an X display named, only X is tried, so an
    // unreachable one fails with its own message rather than after other drivers' probing.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool onlyX11 = !driverRequested && x11 && *x11 && !(wayland && *wayland);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, options.headless ? "offscreen" : onlyX11 ? "x11" : nullptr);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::string error = onlyX11 && !options.headless
                                ? std::string("Cannot open the display '") + x11 + "': " + SDL_GetError()
                                : std::string("Cannot start the video system: ") + SDL_GetError();
        return {nullptr, error};
    }
    // SDL falls back to its offscreen driver when no display answers; unless that was asked for, a
    // windowed run has nowhere to show.
    const char* driver = SDL_GetCurrentVideoDriver();
    bool standIn =
        driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
    if (!options.headless && standIn && !(driverRequested && SDL_strcasecmp(requested, driver) == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return {nullptr, "No display found: set DISPLAY, or run with --headless"};
    }
    // On a HiDPI screen the renderer draws every pixel, not an upscaled picture of the points.
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    int width = std::max(1, options.width);
    int height = std::max(1, options.height);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        std::string error = std::string("Cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return {nullptr, error};
    }
    Log::Info("Window {}x{} on the '{}' video driver", width, height, SDL_GetCurrentVideoDriver());
    if (!options.iconFile.empty() && !options.headless) {
        if (SDL_Surface* icon = IMG_Load(options.iconFile.c_str())) {
            SDL_SetWindowIcon(window, icon);
            SDL_FreeSurface(icon);
        } else {
            Log::Warn("window icon {}: {}", options.iconFile, IMG_GetError());
        }
    }
    // A headless run keeps its fixed-size offscreen window; display choices are only recorded.
    if (!options.headless) {
        Display::Attach(window);
    }
    return {std::unique_ptr<Window>(new Window(window, options.headless)), ""};
}

Window::~Window() {
    if (!headless_) {
        Display::Attach(nullptr);
    }
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::Width() const {
    int w = 0;
    SDL_GetWindowSize(window_, &w, nullptr);
    return w;
}

int Window::Height() const {
    int h = 0;
    SDL_GetWindowSize(window_, nullptr, &h);
    return h;
}

void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(window_, std::max(1, width), std::max(1, height));
}

} // namespace vz
