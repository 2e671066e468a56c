#pragma once
// The frame loop. One frame: input → component Update → tasks → tweens → delayed calls → animation →
// render → end-of-frame tasks → destroyed objects freed → queued scene loads. Tests step it by hand.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/InputEvents.h"
#include "engine/core/Invoker.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/TweenManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace vz {

enum class Stage { Input, Animation, LateUpdate, Render };

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of this process (the most recently constructed one that still lives).
    static Engine& Current();
    static bool Exists();

    /// Runs one frame of `realDelta` seconds.
    void Step(double realDelta);
    /// Runs frames of `dt` until `seconds` of game time have passed.
    void Run(double seconds, double dt = 1.0 / 60.0);
    bool InFrame() const { return inFrame_; }

    /// Adds work to a stage; returns an id for RemoveStage.
    int AddStage(Stage stage, std::function<void()> fn);
    void RemoveStage(int id);

    Clock& clock() { return clock_; }
    TaskScheduler& tasks() { return tasks_; }
    TweenManager& tweens() { return tweens_; }
    Invoker& invoker() { return invoker_; }
    World& world() { return world_; }
    SceneManager& scenes() { return scenes_; }
    InputQueue& input() { return input_; }

private:
    struct StageFn {
        int id;
        Stage stage;
        std::function<void()> fn;
    };
    void RunStage(Stage stage);

    Clock clock_;
    TaskScheduler tasks_{clock_};
    TweenManager tweens_{clock_};
    Invoker invoker_{clock_};
    InputQueue input_;
    World world_;
    SceneManager scenes_{*this};
    std::vector<StageFn> stages_;
    int nextStageId_ = 1;
    bool inFrame_ = false;
    Engine* previous_ = nullptr;
};

/// Game-time shortcuts in the manner of a frame loop's "Time".
namespace Time {
double time();
double deltaTime();
double unscaledTime();
double unscaledDeltaTime();
uint64_t frameCount();
double timeScale();
void SetTimeScale(double scale);
} // namespace Time

} // namespace vz
