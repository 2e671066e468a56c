#pragma once
// The program's window (or, headless, an offscreen stand-in of the same size) and SDL's video layer.
#include <memory>
#include <string>

struct SDL_Window;

namespace vz {

struct WindowOptions {
    std::string title = "Virizavo";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    /// No window and no sound device: SDL's offscreen video driver, still with real pixels.
    bool headless = false;
    /// A PNG shown as the window's icon (the task bar, the window switcher); none when empty.
    std::string iconFile;
};

class Window {
public:
    struct Result {
        std::unique_ptr<Window> window; // null on failure
        std::string error;              // one line for the player when window is null
    };

    /// Starts SDL's video layer and opens the window.
    static Result Create(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return window_; }
    bool Headless() const { return headless_; }
    /// Current size in window points (on a HiDPI screen the renderer's output has more pixels).
    int Width() const;
    int Height() const;
    /// Changes the size (any size is allowed); the renderer follows on the next frame.
    void SetSize(int width, int height);

private:
    Window(SDL_Window* window, bool headless) : window_(window), headless_(headless) {}

    SDL_Window* window_;
    bool headless_;
};

} // namespace vz
