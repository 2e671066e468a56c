#include "app/GameSetup.h"

#include "shell/StartAnywhere.h"

#include <iostream>

#include "engine/anim/Animator.h"
#include "engine/core/StateDump.h"
#include "engine/platform/HttpClient.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "playtime/PlaytimeComponents.h"
#include "settings/GameConfigMgr.h"
#include "settings/SettingsComponents.h"
#include "shell/GameComponents.h"
#include "shell/ScreensRecoder.h"
#include "state/CurrentState.h"
#include "state/DataManager.h"
#include "title/TitleComponents.h"

namespace {
// The boot scene leads through the splash to the title.
constexpr const char* kFirstScene = "Boot";
} // namespace

bool GameSetup::Start() {
    vz::StateDump::Register("scene",
                            [this] { return nlohmann::ordered_json(engine_.scenes().ActiveSceneName()); });
    // Frames run so far: the same script plays the same frames whatever it draws or pictures.
    vz::StateDump::Register("clock", [this] {
        return nlohmann::ordered_json{{"frames", engine_.clock().FrameCount()}};
    });
    RegisterGameComponents();
    RegisterSettingsComponents();
    RegisterTitleComponents();
    RegisterPlaytimeComponents();
    vz::Animator::Install(engine_);
    // Service answers arrive as callbacks on this thread, once a frame.
    engine_.AddStage(vz::Stage::Input, [] { vz::HttpClient::Instance().Poll(); });

    std::string scene = options_.scene.empty() ? kFirstScene : options_.scene;
    if (options_.newGame) {
        // As the title's new game does: section 0, then the main scene.
        CurrentState::IsNewGame = true;
        scene = "Main";
    }
    if (const auto start = StartAnywhere::Parse(options_.start)) {
        StartAnywhere::Request(*start);
        scene = "Main";
    }
    if (!engine_.scenes().LoadScene(scene)) {
        std::cerr << "virizavo: the scene '" << scene << "' could not be loaded (see the log)\n";
        return false;
    }
    // The boot scene loads the display configuration; a scene started directly does it here.
    if (scene != kFirstScene) {
        GameConfigMgr& display = GameConfigMgr::Instance();
        display.LoadConfig();
        display.ApplyConfig();
    }
    if (options_.devTools) {
        if (vz::GameObject* persistent = vz::GameObject::Find("PersistentObject")) {
            persistent->AddComponent<ScreensRecoder>();
        } else {
            vz::GameObject* holder = vz::GameObject::Create("ScreensRecoder");
            holder->DontDestroyOnLoad();
            holder->AddComponent<ScreensRecoder>();
        }
    }
    // The records are read when the scene's persistent object wakes; the main scene starts next frame.
    if (options_.newGame) {
        DataManager::LoadData.LastGameSection = 0;
    }
    return true;
}
