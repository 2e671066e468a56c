#pragma once
// The stored display choice, "gameconfig.json" in the data folder.
#include <string>
#include <string_view>

#include "settings/GameResolution.h"

struct GameConfig {
    int FullScreenResolution = E_FULLSCREEN_HIGHEST;
    int WindowScreenResolution = E_1280x720_WD;
    bool FullScreen = true;
    /// The window's size as the player last dragged it, in window points; 0 × 0 when none. Kept
    /// apart from `WindowScreenResolution`, which stays the size chosen on the screen.
    int WindowWidth = 0;
    int WindowHeight = 0;

    /// Dragged sizes outside this range are not kept (a window shrunk to a sliver, a broken file).
    static constexpr int MIN_WINDOW_WIDTH = 320;
    static constexpr int MIN_WINDOW_HEIGHT = 180;
    static constexpr int MAX_WINDOW_SIDE = 16384;

    bool HasDraggedSize() const { return WindowWidth > 0 && WindowHeight > 0; }
    /// Keeps a dragged size, or forgets it when it is out of range.
    void SetDraggedSize(int width, int height);
    void ForgetDraggedSize() { WindowWidth = WindowHeight = 0; }

    bool operator==(const GameConfig&) const = default;

    /// An independent copy (the record holds only values, so copying cannot fail).
    GameConfig Clone() const { return *this; }

    /// The file's text: the three members in this order, one per line, then "WindowWidth" and
    /// "WindowHeight" only when a dragged size is kept (so a file without one reads as before).
    std::string ToJson() const;
    /// Reads the file's text (a leading byte-order mark is skipped). Text that is not a JSON object
    /// gives the defaults; a member of the wrong type or with an unknown code gives that member's
    /// default, and a code of the other mode becomes the same size in the right mode. The dragged
    /// size is optional; a broken or out-of-range one is dropped. `problem`
    /// (when given) gets one line describing what was replaced, empty when nothing was.
    static GameConfig FromJson(std::string_view text, std::string* problem = nullptr);
};
