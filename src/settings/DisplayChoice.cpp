/*
 * Turns a stored configuration and a desktop size into one window size that fits, trying a dragged
 * size first, then a listed code, then the automatic choice.
 */
#include "settings/DisplayChoice.h"

#include <fmt/format.h>

namespace {

vz::Display::Size LargestThatFits(vz::Display::Size desktop) {
    vz::Display::Size best{};
    for (const ResolutionEntry& e : RESOLUTIONS) {
        // The last fitting entry wins, so the result is the largest one only while RESOLUTIONS
        // runs from small to large.
        if (e.width <= desktop.width && e.height <= desktop.height) {
            best = {e.width, e.height};
        }
    }
    if (best.width == 0) {
        // A very small desktop: the largest 16:9 window inside it.
        const int w = std::min(desktop.width, desktop.height * 16 / 9);
        // For a 300x200 desktop w is min(300, 355) = 300 and the height 168; the floor of 1 keeps
        // a zero-sized desktop from giving an empty window.
        best = {std::max(1, w), std::max(1, w * 9 / 16)};
    }
    return best;
}

} // namespace

DisplayChoice ChooseDisplay(const GameConfig& config, vz::Display::Size desktop, std::string* problem) {
    if (problem) {
        problem->clear();
    }
    DisplayChoice choice;
    choice.fullScreen = config.FullScreen;
    vz::Display::Size wanted;
    if (config.HasDraggedSize()) {
        wanted = {config.WindowWidth, config.WindowHeight};
    } else if (auto entry = ResolutionOf(config.WindowScreenResolution)) {
        wanted = {entry->width, entry->height};
    } else {
        choice.windowSize = LargestThatFits(desktop);
        return choice;
    }
    choice.windowSize = wanted;
    // One side too large is enough: 1280x720 on a 1024x768 desktop is replaced.
    if (wanted.width > desktop.width || wanted.height > desktop.height) {
        choice.windowSize = LargestThatFits(desktop);
        if (problem) {
            *problem = fmt::format("a {}x{} window does not fit the {}x{} desktop; using {}x{}", wanted.width,
                                   wanted.height, desktop.width, desktop.height, choice.windowSize.width,
                                   choice.windowSize.height);
        }
    }
    return choice;
}
