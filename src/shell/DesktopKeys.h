#pragma once
// The window's keys in every scene (full screen, screenshot), read from the one key table of
// PlayerInputMap. Actions are named so that modules above the shell can supply theirs (full screen
// belongs to the settings); the main scene's other keys are PlayerControls'.
#include <functional>
#include <string>

#include "engine/scene/Component.h"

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

    /// A modifier is held, or was pressed this frame (a quick chord may press and release it at once).
    static bool AltHeld();
    static bool ShiftHeld();

    void Update() override;
};
