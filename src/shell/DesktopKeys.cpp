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

const std::vector<DesktopKeyBinding>& DesktopKeys::Table() {
    static const std::vector<DesktopKeyBinding> table{
        {"F12", {}, DesktopActions::SCREENSHOT},
        {"F11", {}, DesktopActions::TOGGLE_FULL_SCREEN},
        {"Return", {"Left Alt", "Right Alt"}, DesktopActions::TOGGLE_FULL_SCREEN},
    };
    return table;
}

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

void DesktopKeys::Update() {
    for (const DesktopKeyBinding& binding : Table()) {
        if (!vz::Input::GetKeyDown(binding.key)) {
            continue;
        }
        bool held = binding.modifiers.empty();
        for (const std::string& m : binding.modifiers) {
            // A quick chord may press and release the modifier within one frame.
            held = held || vz::Input::GetKey(m) || vz::Input::GetKeyDown(m);
        }
        if (held) {
            Run(binding.action);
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
