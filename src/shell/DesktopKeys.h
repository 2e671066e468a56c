#pragma once
// The desktop's own keys, one table: what each key (with one of its modifiers held) does. Actions are
// named so that modules above the shell can supply theirs (full screen belongs to the settings).
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

struct DesktopKeyBinding {
    std::string key;                    // SDL key name
    std::vector<std::string> modifiers; // one of them must be held; none: the key alone
    std::string action;
};

namespace DesktopActions {
inline constexpr const char* SCREENSHOT = "Screenshot";
inline constexpr const char* TOGGLE_FULL_SCREEN = "ToggleFullScreen";
} // namespace DesktopActions

class DesktopKeys : public vz::Component {
public:
    static const std::vector<DesktopKeyBinding>& Table();
    /// Supplies (or with an empty function removes) what an action does.
    static void SetAction(const std::string& action, std::function<void()> fn);
    /// Runs an action; false when nothing supplies it.
    static bool Run(const std::string& action);

    /// One screenshot of the window into the screenshot folder; the file name is logged.
    static void TakeScreenshot();

    void Update() override;
};
