#include "map/AStar.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

// Open-list key: score, then cost, then the order in which the cell was reached, so that the smallest
// key is the node a front-to-back scan of a list in reach order would pick. A search reaches at most
// 1 + 4 × SELECTION_LIMIT cells and no cost exceeds SELECTION_LIMIT, so both fit in 20 bits.
constexpr int FIELD_BITS = 20;
constexpr std::uint64_t FIELD_MASK = (std::uint64_t{1} << FIELD_BITS) - 1;
static_assert(4 * AStar::SELECTION_LIMIT + 1 <= FIELD_MASK);

constexpr std::uint64_t Key(int score, int cost, int order) {
    return static_cast<std::uint64_t>(score) << (2 * FIELD_BITS) |
           static_cast<std::uint64_t>(cost) << FIELD_BITS | static_cast<std::uint64_t>(order);
}

constexpr std::size_t FIRST_POOL = 256;

std::size_t SlotOf(int cell, std::size_t mask) {
    return (static_cast<std::uint32_t>(cell) * 2654435761u) & mask;
}

} // namespace

AStar::Node& AStar::Slot(int cell) {
    const std::size_t mask = _nodes.size() - 1;
    for (std::size_t i = SlotOf(cell, mask);; i = (i + 1) & mask) {
        Node& n = _nodes[i];
        if (n.mark != _search || n.cell == cell) {
            return n;
        }
    }
}

void AStar::Grow() {
    std::vector<Node> old(_nodes.size() * 2);
    old.swap(_nodes);
    for (const Node& n : old) {
        if (n.mark == _search) {
            Slot(n.cell) = n;
        }
    }
}

std::vector<Point2> AStar::StartAStar(const Layer2D& layer, Point2 pStart, Point2 pGoal, int selfId,
                                      int goalObjId, bool rivers) {
    const int width = layer.Width();
    const auto cells = layer.Values();
    if (_nodes.empty()) {
        _nodes.resize(FIRST_POOL);
    }
    if (++_search == 0) {
        // Wrapped after four billion searches: forget every old mark.
        std::fill(_nodes.begin(), _nodes.end(), Node{});
        _search = 1;
    }
    _used = 0;
    _open.clear();
    _cellOfOrder.clear();

    // A cell is reached once, by the first path to it, and never improved.
    auto reach = [&](int x, int y, int cost, int parentIdx) __attribute__((always_inline)) {
        if (layer.IsOutOfRange(x, y)) {
            return;
        }
        const int idx = x + y * width;
        const int v = cells[idx];
        if (v > 0 && v != selfId && v != goalObjId) {
            return;
        }
        Node* node = &Slot(idx);
        if (node->mark == _search) {
            return;
        }
        if (2 * (_used + 1) > static_cast<int>(_nodes.size())) {
            Grow();
            node = &Slot(idx);
        }
        *node = Node{_search, idx, parentIdx};
        ++_used;
        const int order = static_cast<int>(_cellOfOrder.size());
        _cellOfOrder.push_back(idx);
        // Costs stay far below the cap, so a node is selectable exactly when its score is within it;
        // one that is not stays reached but never enters the heap.
        // 64 bits: a goal far outside the grid must not overflow the estimate.
        const long long score = cost + std::llabs(static_cast<long long>(pGoal.x) - x) +
                                std::llabs(static_cast<long long>(pGoal.y) - y);
        if (score <= SCORE_CAP) {
            _open.push_back(Key(static_cast<int>(score), cost, order));
            std::push_heap(_open.begin(), _open.end(), std::greater<>{});
        }
    };

    reach(pStart.x, pStart.y, 0, -1);
    if (_cellOfOrder.empty()) {
        return {};
    }
    // The start is expanded without being selected.
    _open.clear();
    int currentIdx = _cellOfOrder.front();
    int currentCost = 0;
    const int goalIdx = layer.IsOutOfRange(pGoal.x, pGoal.y) ? -1 : layer.ToIdx(pGoal.x, pGoal.y);
    for (int selections = -1;;) {
        const int x = currentIdx % width;
        const int y = currentIdx / width;
        const int cost = currentCost + 1;
        if (rivers) {
            reach(x, y + 1, cost, currentIdx);
            reach(x + 1, y, cost, currentIdx);
            reach(x, y - 1, cost, currentIdx);
            reach(x - 1, y, cost, currentIdx);
        } else {
            reach(x - 1, y, cost, currentIdx);
            reach(x, y - 1, cost, currentIdx);
            reach(x + 1, y, cost, currentIdx);
            reach(x, y + 1, cost, currentIdx);
        }
        if (_open.empty()) {
            return {};
        }
        std::pop_heap(_open.begin(), _open.end(), std::greater<>{});
        const std::uint64_t key = _open.back();
        _open.pop_back();
        const int nextIdx = _cellOfOrder[key & FIELD_MASK];
        if (nextIdx == goalIdx) {
            std::vector<Point2> path;
            for (int idx = goalIdx; idx >= 0; idx = Slot(idx).parent) {
                path.emplace_back(idx % width, idx / width);
            }
            std::reverse(path.begin(), path.end());
            return path;
        }
        if (++selections == SELECTION_LIMIT - 1) {
            return {};
        }
        currentIdx = nextIdx;
        currentCost = static_cast<int>(key >> FIELD_BITS & FIELD_MASK);
    }
}
