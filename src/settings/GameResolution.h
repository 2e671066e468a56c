#pragma once
// Resolution codes of the display configuration: windowed 0 to 5, full screen 10 to 15.
#include <array>
#include <optional>
#include <string>

enum GameResolution : int {
    E_FULLSCREEN_HIGHEST = -1,
    E_960x540_WD = 0,
    E_1280x720_WD = 1,
    E_1600x900_WD = 2,
    E_1920x1080_WD = 3,
    E_2160x1440_WD = 4,
    E_3840x2160_WD = 5,
    E_960x540_FS = 10,
    E_1280x720_FS = 11,
    E_1600x900_FS = 12,
    E_1920x1080_FS = 13,
    E_2160x1440_FS = 14,
    E_3840x2160_FS = 15,
};

/// One listed size with its label and the codes of both modes.
struct ResolutionEntry {
    int width;
    int height;
    const char* label;
    GameResolution windowed;
    GameResolution fullScreen;
};

inline constexpr std::array<ResolutionEntry, 6> RESOLUTIONS{{
    {960, 540, "960 X 540", E_960x540_WD, E_960x540_FS},
    {1280, 720, "1280 X 720", E_1280x720_WD, E_1280x720_FS},
    {1600, 900, "1600 X 900", E_1600x900_WD, E_1600x900_FS},
    {1920, 1080, "1920 X 1080", E_1920x1080_WD, E_1920x1080_FS},
    {2160, 1440, "2160 X 1440", E_2160x1440_WD, E_2160x1440_FS},
    {3840, 2160, "3840 X 2160", E_3840x2160_WD, E_3840x2160_FS},
}};

/// The entry of a code of either mode; none for −1 and unknown codes.
inline std::optional<ResolutionEntry> ResolutionOf(int code) {
    for (const ResolutionEntry& e : RESOLUTIONS) {
        if (e.windowed == code || e.fullScreen == code) {
            return e;
        }
    }
    return std::nullopt;
}
