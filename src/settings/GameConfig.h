#pragma once
// The stored display choice, "gameconfig.json" in the data folder.
#include <string>
#include <string_view>

#include "settings/GameResolution.h"

struct GameConfig {
    int FullScreenResolution = E_FULLSCREEN_HIGHEST;
    int WindowScreenResolution = E_1280x720_WD;
    bool FullScreen = true;

    bool operator==(const GameConfig&) const = default;

    /// An independent copy (the record holds only values, so copying cannot fail).
    GameConfig Clone() const { return *this; }

    /// The file's text: the three members in this order, one per line.
    std::string ToJson() const;
    /// Reads the file's text (a leading byte-order mark is skipped). Text that is not a JSON object
    /// gives the defaults; a member of the wrong type or with an unknown code gives that member's
    /// default, and a code of the other mode becomes the same size in the right mode. `problem`
    /// (when given) gets one line describing what was replaced, empty when nothing was.
    static GameConfig FromJson(std::string_view text, std::string* problem = nullptr);
};
