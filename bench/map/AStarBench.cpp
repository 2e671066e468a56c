// Path search on a 60 × 60 map with walls: the heap open list against the linear one.
#include "map/AStar.h"
#include "map/LinearOpenListAStar.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int SIZE = 60;
constexpr int PLAYER = 1000;
constexpr Point2 START{2, 2};

// A fifth of the cells blocked, plus a closed room in the far corner.
Layer2D WalledGrid() {
    Layer2D layer;
    layer.Create(SIZE, SIZE, "bench");
    std::mt19937 rng(7);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            layer.Set(x, y, rng() % 5 == 0 ? 1 : 0);
        }
    }
    for (int i = 50; i < SIZE; ++i) {
        layer.Set(i, 50, 1);
        layer.Set(50, i, 1);
    }
    layer.Set(START.x, START.y, PLAYER);
    return layer;
}

// Inside the closed room: every search uses up its selections.
constexpr Point2 UNREACHABLE{55, 55};

// The reachable cell with the longest path from the start.
Point2 FarthestReachable(const Layer2D& layer) {
    AStar search;
    Point2 best = START;
    std::size_t bestLength = 0;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const auto path = search.StartAStar(layer, START, {x, y}, PLAYER, 0, false);
            if (path.size() > bestLength) {
                bestLength = path.size();
                best = {x, y};
            }
        }
    }
    return best;
}

template <typename Search> void Run(benchmark::State& state, Point2 goal) {
    const Layer2D layer = WalledGrid();
    const Point2 target = goal == Point2{-1, -1} ? FarthestReachable(layer) : goal;
    std::size_t length = 0;
    for (auto _ : state) {
        Search search; // a fresh search object each time, as the map asks for one
        auto path = search.StartAStar(layer, START, target, PLAYER, 0, false);
        length = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["path"] = static_cast<double>(length);
}

void BM_AStarHeap_Unreachable(benchmark::State& s) {
    Run<AStar>(s, UNREACHABLE);
}
void BM_AStarLinear_Unreachable(benchmark::State& s) {
    Run<LinearOpenListAStar>(s, UNREACHABLE);
}
void BM_AStarHeap_LongPath(benchmark::State& s) {
    Run<AStar>(s, {-1, -1});
}
void BM_AStarLinear_LongPath(benchmark::State& s) {
    Run<LinearOpenListAStar>(s, {-1, -1});
}

// The map could also keep one search object; then the node pool is not reallocated.
void BM_AStarHeapReused_Unreachable(benchmark::State& state) {
    const Layer2D layer = WalledGrid();
    AStar search;
    for (auto _ : state) {
        auto path = search.StartAStar(layer, START, UNREACHABLE, PLAYER, 0, false);
        benchmark::DoNotOptimize(path.data());
    }
}

// A two-step walk on an open square map of side state.range(0): the cost must not grow with the map.
template <typename Search> void ShortPath(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Layer2D layer;
    layer.Create(side, side, "bench");
    const Point2 from{side / 2, side / 2};
    layer.Set(from.x, from.y, PLAYER);
    for (auto _ : state) {
        Search search; // a fresh search object each time, as the map asks for one
        auto path = search.StartAStar(layer, from, {from.x + 1, from.y + 1}, PLAYER, 0, false);
        benchmark::DoNotOptimize(path.data());
    }
}
void BM_AStarHeap_ShortPath(benchmark::State& s) {
    ShortPath<AStar>(s);
}
void BM_AStarLinear_ShortPath(benchmark::State& s) {
    ShortPath<LinearOpenListAStar>(s);
}

} // namespace

BENCHMARK(BM_AStarLinear_ShortPath)->Arg(64)->Arg(256)->Arg(2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AStarHeap_ShortPath)->Arg(64)->Arg(256)->Arg(2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AStarLinear_Unreachable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AStarHeap_Unreachable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AStarHeapReused_Unreachable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AStarLinear_LongPath)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AStarHeap_LongPath)->Unit(benchmark::kMicrosecond);
