#include "shell/GameKernel.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

void GameKernel::Start() {
    if (!vz::Engine::Current().scenes().LoadScene(nextScene)) {
        vz::Log::Error("boot: the scene '{}' could not be loaded", nextScene);
    }
}
