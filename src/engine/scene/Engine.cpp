/*
 * Advances the clock and the systems that depend on it by one frame per Step, and keeps gCurrent
 * on the newest engine so the Time functions need none passed in. The clock ticks first, so the
 * later steps work with the new frame's time. Outside code joins through AddStage; functions of
 * one stage run in the order they were added.
 */
#include "engine/scene/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace vz {

namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine() : previous_(gCurrent) {
    gCurrent = this;
}

// gCurrent is restored last, so code that runs while the world is cleared can still call
// Engine::Current().
Engine::~Engine() {
    tasks_.StopAll();
    tweens_.KillAll();
    world_.Clear();
    gCurrent = previous_;
}

Engine& Engine::Current() {
    if (gCurrent == nullptr) {
        Log::Error("no engine exists");
        std::abort();
    }
    return *gCurrent;
}

bool Engine::Exists() {
    return gCurrent != nullptr;
}

int Engine::AddStage(Stage stage, std::function<void()> fn) {
    stages_.push_back({nextStageId_, stage, std::move(fn)});
    return nextStageId_++;
}

void Engine::RemoveStage(int id) {
    std::erase_if(stages_, [id](const StageFn& s) { return s.id == id; });
}

void Engine::RunStage(Stage stage) {
    // Indexing against the live size survives a reallocation of stages_; a function added to this
    // stage during the pass still runs in it.
    for (size_t i = 0; i < stages_.size(); ++i) {
        if (stages_[i].stage == stage) {
            auto fn = stages_[i].fn; // a stage may add or remove stages
            fn();
        }
    }
}

void Engine::Step(double realDelta) {
    clock_.Tick(realDelta);
    vz::Log::Tick(clock_.UnscaledTime());
    inFrame_ = true;
    RunStage(Stage::Input);
    scenes_.AdvanceAsync();
    world_.UpdateComponents();
    tasks_.ResumeUpdate();
    tweens_.Advance();
    invoker_.RunDue();
    RunStage(Stage::Animation);
    RunStage(Stage::LateUpdate);
    RunStage(Stage::Render);
    tasks_.ResumeEndOfFrame();
    world_.FreeDestroyed();
    inFrame_ = false;
    // Runs with InFrame() already false; the second FreeDestroyed then frees what these scene
    // changes marked destroyed.
    scenes_.ApplyQueued();
    world_.FreeDestroyed();
}

void Engine::Run(double seconds, double dt) {
    // Rounds to the nearest frame count: 0.04 s at 1/60 is 2.4, so 2 steps.
    const auto frames = static_cast<long>(std::llround(seconds / dt));
    for (long i = 0; i < frames; ++i) {
        Step(dt);
    }
}

namespace Time {
double time() {
    return Engine::Current().clock().Time();
}
double deltaTime() {
    return Engine::Current().clock().DeltaTime();
}
double unscaledTime() {
    return Engine::Current().clock().UnscaledTime();
}
double unscaledDeltaTime() {
    return Engine::Current().clock().UnscaledDeltaTime();
}
uint64_t frameCount() {
    return Engine::Current().clock().FrameCount();
}
double timeScale() {
    return Engine::Current().clock().TimeScale();
}
void SetTimeScale(double scale) {
    Engine::Current().clock().SetTimeScale(scale);
}
} // namespace Time

} // namespace vz
