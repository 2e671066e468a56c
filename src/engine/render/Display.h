#pragma once
// What the game may ask of and do to the display: the desktop's size, the full-screen modes, the
// window's size and full-screen state. Headless runs (and tests) get a recording stand-in whose
// desktop size can be set; nothing there touches a real window.
#include <vector>

struct SDL_Window;

namespace vz::Display {

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

/// The desktop size of the display the window is on (the stand-in's: 1920 × 1080 unless set).
Size DesktopSize();
/// The display's full-screen modes, distinct sizes, smallest first (the desktop size alone when SDL
/// lists none).
std::vector<Size> Modes();

/// The window's size in window points (what SetWindowSize takes; drawing may have more pixels).
Size WindowSize();
bool IsFullScreen();
/// Windowed: the window gets this size, centred; full screen: it covers the desktop.
void SetWindowSize(Size size);
void SetFullScreen(bool fullScreen);

/// The real window, once opened (null: the recording stand-in).
void Attach(SDL_Window* window);
/// The stand-in's desktop and modes (tests, headless runs).
void SetStandInDesktop(Size desktop, std::vector<Size> modes = {});
/// Forgets the stand-in's recorded state.
void ResetStandIn();

} // namespace vz::Display
