#pragma once
// Walking paths on a map grid: four side neighbours, unit steps, Manhattan estimate.
#include "map/Layer2D.h"
#include "map/Point2.h"

#include <cstdint>
#include <vector>

/// Path search for one walker. Its node pool holds only the cells a search touches, so a short path
/// costs the same on any size of map; an object can be kept and reused so the pool is not reallocated.
class AStar {
public:
    /// Selections after which a search gives up, reached or not.
    static constexpr int SELECTION_LIMIT = 1000;
    /// Nodes scoring above this are never selected (so far-off goals fail fast).
    static constexpr int SCORE_CAP = 9999;

    /// Path from pStart to pGoal, both included, start first; empty when none was found. Cells holding
    /// a positive value other than selfId or goalObjId block the walk; `rivers` reverses the neighbour
    /// order, which picks another of several equally short paths.
    std::vector<Point2> StartAStar(const Layer2D& layer, Point2 pStart, Point2 pGoal, int selfId,
                                   int goalObjId, bool rivers);

private:
    // The node pool: an open-addressing table of reached cells; a slot counts as used when its mark is
    // this search's, so a new search starts without clearing it.
    struct Node {
        std::uint32_t mark = 0;
        int cell = 0;
        int parent = -1; // cell index the cell was first reached from; -1 for the start
    };
    /// The slot of `cell`: its own when reached in this search, else the free one it would take.
    Node& Slot(int cell);
    void Grow();
    std::vector<Node> _nodes;
    int _used = 0;
    // The open list is a binary min-heap of packed keys (score, cost, reach order).
    std::vector<std::uint64_t> _open;
    std::vector<int> _cellOfOrder; // cell index by reach order
    std::uint32_t _search = 0;
};
