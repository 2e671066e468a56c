// What the player's aids cost a frame: handing a page to speech while another is being spoken (the
// frame must not wait for the synthesis), against handing it to a thread that does nothing; and the
// read-page lookup of every skip step at 10 and 100 000 pages read (constant time).
#include "engine/audio/Speech.h"
#include "shell/ReadPages.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <mutex>
#include <string>

namespace {

const std::string kPage = "灯台の光は海の向こうまで届き、船乗りたちは夜ごとにその光を頼りにした。";

void BM_SpeechSayWhileSpeaking(benchmark::State& state) {
    vz::Speech& speech = vz::Speech::Instance();
    speech.SetOutput(vz::Speech::Output::Silent);
    speech.Say(kPage, "ja");
    speech.WaitUntilQuiet();
    for (auto _ : state) {
        speech.Say(kPage, "ja"); // cuts off the one before
    }
    speech.Stop();
    speech.WaitUntilQuiet();
}
BENCHMARK(BM_SpeechSayWhileSpeaking);

// The reference: the same text copied into a slot under a lock, what a hand-over can cost at least.
void BM_HandOverReference(benchmark::State& state) {
    std::mutex m;
    std::string slot;
    for (auto _ : state) {
        std::lock_guard lock(m);
        slot = kPage;
        benchmark::DoNotOptimize(slot);
    }
}
BENCHMARK(BM_HandOverReference);

void BM_ReadPageLookup(benchmark::State& state) {
    ReadPages pages;
    for (int i = 0; i < state.range(0); ++i) {
        pages.Mark(fmt::format("{} {}", kPage, i));
    }
    const std::string asked = fmt::format("{} {}", kPage, state.range(0) / 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(pages.Contains(asked));
    }
}
BENCHMARK(BM_ReadPageLookup)->Arg(10)->Arg(100000);

} // namespace

BENCHMARK_MAIN();
