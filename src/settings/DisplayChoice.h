#pragma once
// What a display configuration means on a given desktop: full screen (the desktop's own mode) or a
// window of a size that fits.
#include <string>

#include "engine/render/Display.h"
#include "settings/GameConfig.h"

struct DisplayChoice {
    bool fullScreen = false;
    /// The window's size when windowed (kept for leaving full screen too).
    vz::Display::Size windowSize;
    bool operator==(const DisplayChoice&) const = default;
};

/// The size the player dragged the window to when one is kept, else the windowed code's size, or for "automatic" (−1) the largest listed size that fits the desktop; a
/// size larger than the desktop becomes the largest listed size that fits (`problem` says so), and a
/// desktop smaller than every listed size gets the largest 16:9 size inside it.
DisplayChoice ChooseDisplay(const GameConfig& config, vz::Display::Size desktop,
                            std::string* problem = nullptr);
