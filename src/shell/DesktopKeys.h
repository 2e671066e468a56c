#pragma once
// The window's keys in every scene (full screen, screenshot), read from the one key table of
// PlayerInputMap. Actions are named so that modules above the shell can supply theirs (full screen
// belongs to the settings); the main scene's other keys are PlayerControls'.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "shell/PlayerInputMap.h"

namespace DesktopActions {
inline constexpr const char* SCREENSHOT = "Screenshot";
inline constexpr const char* TOGGLE_FULL_SCREEN = "ToggleFullScreen";
} // namespace DesktopActions

class DesktopKeys : public vz::Component {
public:
    /// Supplies (or with an empty function removes) what an action does.
    static void SetAction(const std::string& action, std::function<void()> fn);
    /// Runs an action; false when nothing supplies it.
    static bool Run(const std::string& action);

    /// One screenshot of the window into the screenshot folder; the file name is logged.
    static void TakeScreenshot();

    /// What the key that went down this frame does in the situation, with the modifiers held as it went
    /// down (not as the frame ends: a quick chord lets go of Alt within the frame).
    static PlayerAction ActionOf(std::string_view key, PlayerSituation situation);

    void Update() override;

    /// Shows a short line at the top of the screen for a few seconds (over every canvas of the game).
    static void ShowNotice(const std::string& text);
    static constexpr double NOTICE_SECONDS = 2.5;
    /// The notice shown now; empty when none.
    static std::string NoticeShown();
};
