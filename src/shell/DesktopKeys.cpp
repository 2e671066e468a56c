#include "shell/DesktopKeys.h"

#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/WallClock.h"
#include "engine/render/Screenshot.h"
#include "shell/ScreensRecoder.h"

namespace {
std::map<std::string, std::function<void()>>& Actions() {
    static std::map<std::string, std::function<void()>> actions{
        {DesktopActions::SCREENSHOT, [] { DesktopKeys::TakeScreenshot(); }}};
    return actions;
}
} // namespace

void DesktopKeys::SetAction(const std::string& action, std::function<void()> fn) {
    if (fn) {
        Actions()[action] = std::move(fn);
    } else {
        Actions().erase(action);
    }
}

bool DesktopKeys::Run(const std::string& action) {
    auto it = Actions().find(action);
    if (it == Actions().end()) {
        return false;
    }
    auto fn = it->second; // the action may replace itself
    fn();
    return true;
}

PlayerAction DesktopKeys::ActionOf(std::string_view key, PlayerSituation situation) {
    const unsigned mods = vz::Input::KeyDownModifiers(key);
    return ActionForKey(key, (mods & vz::KEY_MOD_ALT) != 0, (mods & vz::KEY_MOD_SHIFT) != 0, situation);
}

void DesktopKeys::Update() {
    // The window's actions stand in the table for every situation; the situation given does not matter.
    for (std::string_view key : MappedKeys()) {
        if (!vz::Input::GetKeyDown(key)) {
            continue;
        }
        const PlayerAction action = ActionOf(key, PlayerSituation::Walking);
        if (action == PlayerAction::ToggleFullScreen) {
            Run(DesktopActions::TOGGLE_FULL_SCREEN);
        } else if (action == PlayerAction::Screenshot) {
            Run(DesktopActions::SCREENSHOT);
        }
    }
}

void DesktopKeys::TakeScreenshot() {
    const std::filesystem::path folder = ScreensRecoder::ScreenshotFolder();
    const std::string stem = "virizavo_" + vz::WallClock::LocalStamp("%Y%m%d_%H%M%S");
    std::filesystem::path file = folder / (stem + ".png");
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(file, ec); ++n) {
        file = folder / (stem + "_" + std::to_string(n) + ".png");
    }
    const std::string name = file.filename().string();
    if (!vz::RequestScreenCapture(file, 1, [name](bool ok) {
            if (ok) {
                vz::Log::Info("screenshot saved: {}", name);
            }
        })) {
        vz::Log::Warn("screenshot {}: nothing is drawn in this run", name);
    }
}
