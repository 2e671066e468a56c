// Loading a 100 × 100 map file as Tiled writes it.
#include "map/TMXLoader.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

// Builds the map text in memory, so no file access is timed. The fixed seed gives the same cells
// on each run, which keeps results comparable.
std::string TiledMap(int width, int height) {
    std::mt19937 rng(3);
    // Five of the eleven entries are 0, so a little under half of the cells come out empty.
    static constexpr int values[] = {0, 0, 0, 0, 0, 1, 1, 2, 100, 135, 901};
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<map version=\"1.10\" orientation=\"orthogonal\" width=\"" +
                       std::to_string(width) + "\" height=\"" + std::to_string(height) +
                       "\" tilewidth=\"48\" tileheight=\"48\">\n"
                       " <tileset firstgid=\"1\" source=\"cells.tsx\"/>\n"
                       " <layer id=\"1\" name=\"大広間\" width=\"" +
                       std::to_string(width) + "\" height=\"" + std::to_string(height) +
                       "\">\n  <properties>\n   <property name=\"nameCH\" value=\"大厅\"/>\n  </properties>\n"
                       "  <data encoding=\"csv\">\n";
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            text += std::to_string(values[rng() % std::size(values)]);
            // A comma follows each cell except the very last, also at line ends: a 2 × 2 map reads
            // "a,b," and then "c,d".
            if (x + 1 < width || y + 1 < height) {
                text += ',';
            }
        }
        text += '\n';
    }
    text += "</data>\n </layer>\n</map>\n";
    return text;
}

// Runs once with Load's last argument false and once with it true, as Arg(0) and Arg(1) select. A
// new loader in each pass keeps earlier results from being reused.
void BM_TMXLoad100x100(benchmark::State& state) {
    const std::string text = TiledMap(100, 100);
    for (auto _ : state) {
        TMXLoader loader;
        const bool ok = loader.Load("Levels/bench", text, state.range(0) != 0);
        benchmark::DoNotOptimize(ok);
    }
    // Reports throughput in bytes of map text per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

} // namespace

BENCHMARK(BM_TMXLoad100x100)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
