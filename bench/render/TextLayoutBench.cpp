// Laying out one talk page (a new text, as each revealed character makes): fonts, line breaks, placing.
#include "engine/render/LineBreaks.h"
#include "engine/render/TextLayout.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string kPage = "「カーテンの隙間から、灯台の光がゆっくりと回っているのが見えた。"
                          "嵐の夜に、浜で倒れていたのよ。灯台守のおじいさんが見つけてくれたの。」";

void BM_LayoutTalkPage(benchmark::State& state) {
    vz::TextStyle style;
    style.size = 30;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vz::LayoutText(kPage, style, 900));
    }
}
BENCHMARK(BM_LayoutTalkPage);

void BM_LineBreakOpportunities(benchmark::State& state) {
    const std::u32string text = vz::DecodeUtf8(kPage);
    for (auto _ : state) {
        benchmark::DoNotOptimize(vz::LineBreakOpportunities(text));
    }
}
BENCHMARK(BM_LineBreakOpportunities);

} // namespace
BENCHMARK_MAIN();
