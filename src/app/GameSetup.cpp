#include "app/GameSetup.h"

#include <iostream>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/platform/HttpClient.h"
#include "engine/scene/Engine.h"

namespace {
// The boot scene leads through the splash to the title.
constexpr const char* kFirstScene = "Boot";
} // namespace

bool GameSetup::Start() {
    vz::RegisterAnimComponents();
    vz::Animator::Install(engine_);
    // Service answers arrive as callbacks on this thread, once a frame.
    engine_.AddStage(vz::Stage::Input, [] { vz::HttpClient::Instance().Poll(); });
    vz::StateDump::Register("scene", [this] { return nlohmann::ordered_json(engine_.scenes().ActiveSceneName()); });

    const std::string scene = options_.scene.empty() ? kFirstScene : options_.scene;
    if (!engine_.scenes().LoadScene(scene)) {
        std::cerr << "virizavo: the scene '" << scene << "' could not be loaded (see the log)\n";
        return false;
    }
    return true;
}

std::function<bool(const std::filesystem::path&)> GameSetup::ScreenshotFunction() {
    return [](const std::filesystem::path& file) {
        vz::Log::Warn("screenshot {}: this build draws nothing yet", file.string());
        return false;
    };
}
