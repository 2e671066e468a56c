/*
 * Turns the configured resolution code into a window size for the given desktop, falling back to
 * the largest listed size that fits.
 */
#include "settings/DisplayChoice.h"

#include <fmt/format.h>

namespace {

vz::Display::Size LargestThatFits(vz::Display::Size desktop) {
    vz::Display::Size best{};
    // The last fitting entry wins, so the result is the largest only while RESOLUTIONS runs from
    // small to large.
    for (const ResolutionEntry& e : RESOLUTIONS) {
        if (e.width <= desktop.width && e.height <= desktop.height) {
            best = {e.width, e.height};
        }
    }
    // Width is still 0 when nothing fitted. A 600x400 desktop then gives min(600, 711) = 600 wide
    // and 337 high; the lower bound of 1 avoids an empty window.
    if (best.width == 0) {
        // A very small desktop: the largest 16:9 window inside it.
        const int w = std::min(desktop.width, desktop.height * 16 / 9);
        best = {std::max(1, w), std::max(1, w * 9 / 16)};
    }
    return best;
}

} // namespace

DisplayChoice ChooseDisplay(const GameConfig& config, vz::Display::Size desktop, std::string* problem) {
    // Cleared first so that no earlier message survives a successful choice.
    if (problem) {
        problem->clear();
    }
    DisplayChoice choice;
    choice.fullScreen = config.FullScreen;
    auto entry = ResolutionOf(config.WindowScreenResolution);
    if (!entry) {
        choice.windowSize = LargestThatFits(desktop);
        return choice;
    }
    choice.windowSize = {entry->width, entry->height};
    if (entry->width > desktop.width || entry->height > desktop.height) {
        choice.windowSize = LargestThatFits(desktop);
        if (problem) {
            *problem = fmt::format("a {}x{} window does not fit the {}x{} desktop; using {}x{}", entry->width,
                                   entry->height, desktop.width, desktop.height, choice.windowSize.width,
                                   choice.windowSize.height);
        }
    }
    return choice;
}
