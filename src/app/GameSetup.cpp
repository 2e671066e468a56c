#include "app/GameSetup.h"

#include <iostream>

#include "audio/SoundManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/platform/HttpClient.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UiComponents.h"
#include "map/MapComponents.h"
#include "objects/ObjectComponents.h"
#include "shell/DataManager.h"

namespace {
// The boot scene leads through the splash to the title.
constexpr const char* kFirstScene = "Boot";

void RegisterComponentTypes() {
    vz::RegisterAnimComponents();
    vz::RegisterRenderComponents();
    vz::RegisterUiComponents();
    vz::RegisterAudioComponents();
    DataManager::Register();
    SoundManager::Register();
    RegisterMapComponents();
    RegisterObjectComponents();
}
} // namespace

bool GameSetup::Start() {
    vz::StateDump::Register("scene", [this] { return nlohmann::ordered_json(engine_.scenes().ActiveSceneName()); });
    RegisterComponentTypes();
    vz::Animator::Install(engine_);
    // Service answers arrive as callbacks on this thread, once a frame.
    engine_.AddStage(vz::Stage::Input, [] { vz::HttpClient::Instance().Poll(); });

    const std::string scene = options_.scene.empty() ? kFirstScene : options_.scene;
    if (!engine_.scenes().LoadScene(scene)) {
        std::cerr << "virizavo: the scene '" << scene << "' could not be loaded (see the log)\n";
        return false;
    }
    return true;
}
