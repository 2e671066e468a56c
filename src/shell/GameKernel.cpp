/*
 * Boots the game from Start: the added loaders run one after another, and only then does a
 * coroutine load the splash scene and log a failure. A loader has to be added before Start to take
 * part in the boot.
 */
#include "shell/GameKernel.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"

namespace {
// The list is created on first use, so a loader can be added even during static initialisation,
// whatever the order.
std::vector<std::function<void()>>& Loaders() {
    static std::vector<std::function<void()>> loaders;
    return loaders;
}
} // namespace

void GameKernel::AddFrameworkLoader(std::function<void()> loader) {
    Loaders().push_back(std::move(loader));
}

void GameKernel::ClearFrameworkLoaders() {
    Loaders().clear();
}

void GameKernel::Awake() {
    instance_ = this;
}

void GameKernel::OnDestroy() {
    // Only the registered object clears the pointer, so a newer kernel's registration survives the
    // end of an older one.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void GameKernel::Start() {
    LoadFrameworks();
    JumpToSplashScreen();
}

void GameKernel::LoadFrameworks() {
    for (const auto& load : Loaders()) {
        load();
    }
}

void GameKernel::JumpToSplashScreen() {
    StartCoroutine(LoadSplashScene(), "LoadSplashScene");
}

vz::Task GameKernel::LoadSplashScene() {
    auto op = vz::Engine::Current().scenes().LoadSceneAsync(_SplashSceneName);
    vz::WaitUntil loaded{[op] { return op->isDone; }}; // a named awaiter: GCC 12 frees a temporary twice
    co_await loaded;
    if (op->failed) {
        vz::Log::Error("boot: the scene '{}' could not be loaded", _SplashSceneName);
    }
}
