#pragma once
// The game as the fuzz targets drive it: the built assets, a private data folder made once per process,
// every component type registered, logging off (bad input is expected to be logged at length).
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "shell/GameComponents.h"
#include "state/CurrentState.h"
#include "state/DataManager.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace fuzz {

class FuzzGame {
public:
    FuzzGame() {
        vz::Log::SetLevel(vz::Log::Level::Off);
        dataDir_ = std::filesystem::temp_directory_path() / ("vz-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        const std::filesystem::path assets = VZ_FUZZ_ASSETS;
        vz::Paths::SetAssetDir(assets);
        vz::Paths::SetDataDir(dataDir_);
        vz::Resources::SetRoot(assets);
        store_ = std::make_unique<vz::PreferenceStore>(dataDir_ / "prefs.json");
        vz::PreferenceStore::SetInstance(store_.get());
        RegisterGameComponents();
        vz::Animator::Install(engine);
        vz::Camera::SetScreenSize(1280, 720);
    }
    ~FuzzGame() {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    /// Empties the world and the process-wide play state, as between two runs of the game.
    void Reset() {
        engine.world().Clear();
        CurrentState::Reset();
        DataManager::ResetProcessState();
        // Each run starts from a first start: no play position, a fresh working database.
        store_->DeleteAll();
        std::error_code ec;
        std::filesystem::remove(dataDir_ / "Virizavo.db", ec);
    }

    vz::Engine engine;

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<vz::PreferenceStore> store_;
};

/// The one game of this process; libFuzzer never ends it, so it is never destroyed.
inline FuzzGame& Game() {
    static FuzzGame* game = new FuzzGame();
    return *game;
}

} // namespace fuzz
