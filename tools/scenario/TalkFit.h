#pragma once
// Whether every talk page fits the text box of its panel, measured with the game's own text layout and
// fonts: the Japanese face for the Japanese text, the simplified-Chinese face for the Chinese one.
#include "scenario/ScenarioSource.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace scenario {

/// The text box of one talk panel, as the talk window's template lays it out at 1280 x 720.
struct PanelBox {
    float width = 0, height = 0;
    int fontSize = 30;
    float lineSpacing = 1.0f;
};

/// Reads the boxes of panels 0 to 4 from the talk window template (Prefabs/UI/TalkWindow.json).
std::optional<std::array<PanelBox, 5>> ReadTalkPanels(const std::filesystem::path& prefab,
                                                      std::string& error);

/// Pages that overflow their box, as "file:line: message".
std::vector<std::string> CheckTalkFit(const Scenario& scenario, const std::array<PanelBox, 5>& panels);

} // namespace scenario
