// One frame of the loop with a scene of typical size: 2,000 objects, 500 components with Update,
// 300 waiting tasks and 200 running tweens.
#include <benchmark/benchmark.h>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Tweens.h"

using namespace vz;

namespace {
// Writes its transform on each update, so the measured frame includes the cost of changing
// rotations.
struct Spinner : Component {
    float angle = 0;
    void Update() override {
        angle += 1.0f;
        transform().SetLocalRotation(angle);
    }
};

// Never finishes: when one wait runs out it starts the next, so the number of tasks stays
// constant.
Task Waiter(double seconds) {
    for (;;) {
        co_await WaitForSeconds{seconds};
    }
}

void FrameOfATypicalScene(benchmark::State& state) {
    Engine engine;
    std::vector<GameObject*> roots;
    for (int i = 0; i < 200; ++i) {
        GameObject* root = GameObject::Create("root" + std::to_string(i));
        roots.push_back(root);
        // One root and nine children, 200 times over, make the 2,000 objects.
        for (int j = 0; j < 9; ++j) {
            GameObject* child = GameObject::Create("child", root);
            // Children are numbered 0 to 1799 and every fourth gets a Spinner, which gives 450 of
            // them; 1796 / 4 = 449 stays below the limit.
            if ((i * 9 + j) % 4 == 0 && (i * 9 + j) / 4 < 500) {
                child->AddComponent<Spinner>();
            }
        }
    }
    for (int i = 0; i < 300; ++i) {
        // With 300 tasks on 200 roots, the first 100 roots carry two each.
        roots[i % roots.size()]->StartCoroutine(Waiter(1000.0 + i));
    }
    auto restartTweens = [&] {
        for (int i = 0; i < 200; ++i) {
            Tweens::Move(*roots[i], {float(i), 1000, 0}, 1e6);
        }
    };
    restartTweens();
    // One step before the loop keeps first-frame work out of the timing.
    engine.Step(1.0 / 60);
    for (auto _ : state) {
        engine.Step(1.0 / 60);
    }
    state.counters["objects"] = static_cast<double>(engine.world().ObjectCount());
    state.counters["tasks"] = static_cast<double>(engine.tasks().Count());
    state.counters["tweens"] = static_cast<double>(engine.tweens().Count());
}
BENCHMARK(FrameOfATypicalScene)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
