#pragma once
// The play state shared by the title and main scenes; lives for the process, never stored.
#include <array>
#include <nlohmann/json.hpp>
#include <string>

class CurrentState {
public:
    static constexpr int SLOT_COUNT = 8;

    inline static bool GameClear = false;
    inline static int Coin = 0;
    inline static bool Review = false;
    inline static std::array<bool, SLOT_COUNT> SaveSlotUse{};
    inline static std::array<std::string, SLOT_COUNT> SaveSlotTitle{};
    inline static std::array<std::string, SLOT_COUNT> SaveSlotDate{};
    inline static bool IsNewGame = false;
    inline static float screenRatio = 9.0f;
    inline static float fontScale = 1.0f;
    inline static bool didAdjustFontSize = false;
    /// The player's text size (1, 1.25 or 1.5) over the talk window's and the backlog's fitted sizes.
    inline static float textSizeScale = 1.0f;
    inline static bool ContinueMusic = false;
    inline static bool SS = false;
    inline static float SSPanelX1 = 0.0f;
    inline static float SSPanelX2 = 0.0f;
    inline static float SSPanelXX1 = 0.0f;
    inline static float SSPanelXX2 = 0.0f;
    inline static int SSChapter = 0;

    /// Back to the values of a fresh process.
    static void Reset();
    /// The whole state, members in declaration order, for the headless dump.
    static nlohmann::ordered_json ToJson();
};
