// The kit's work per frame while a minor's countdown runs: the timer check every frame, the tick with
// its label refresh once a second (on the real canvas).
#include <benchmark/benchmark.h>

#include "engine/platform/DeviceInfo.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "playtime/CountTimeService.h"
#include "playtime/IsoInstant.h"
#include "playtime/PlayTimeClock.h"
#include "playtime/PlayTimeCore.h"
#include "playtime/PlayTimePlatform.h"
#include "playtime/PlaytimeComponents.h"

static void BM_KitFrameWhileCountingDown(benchmark::State& state) {
    vz::Engine engine;
    vz::RegisterUiComponents();
    RegisterPlaytimeComponents();
    vz::Resources::SetRoot(VZ_SOURCE_DIR "/assets");
    vz::UiSystem::SetScreenSize(1280, 720);
    double realSeconds = 0;
    const int64_t start = IsoInstant::Parse("2026-12-25T20:50:30+08:00")->utcMilliseconds;
    const auto elapsed = [&] { return static_cast<int64_t>(realSeconds * 1000); };
    PlayTimeClock::Install([&] { return start + elapsed(); }, elapsed);
    PlayTimeCore::Instance().setUser("0123456789abcdef0123456789abcdef", 2);
    PlayTimePlatform::inGameplay = true;
    CountTimeService::start(start / 1000);
    constexpr double kFrame = 1.0 / 60.0;
    for (auto _ : state) {
        realSeconds += kFrame;
        if (CountTimeService::RemainingMilliseconds() < 120000) {
            // Stay inside the ten minutes; a restart is not what is measured.
            state.PauseTiming();
            realSeconds = 0;
            CountTimeService::start(start / 1000);
            state.ResumeTiming();
        }
        CountTimeService::Update(realSeconds);
    }
    CountTimeService::stop();
    PlayTimeClock::Reset();
}
BENCHMARK(BM_KitFrameWhileCountingDown);
