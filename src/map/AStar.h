#pragma once
// Walking paths on a map grid: four side neighbours, unit steps, Manhattan estimate.
#include "map/Layer2D.h"
#include "map/Point2.h"

#include <cstdint>
#include <vector>

/// Path search for one walker; an object can be kept and reused so its node pool is not reallocated.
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
    // The node pool is flat, indexed by cell; a cell counts as reached when its mark is this search's.
    std::vector<std::uint32_t> _reachedIn;
    std::vector<int> _parent; // cell index the cell was first reached from; -1 for the start
    // The open list is a binary min-heap of packed keys (score, cost, reach order).
    std::vector<std::uint64_t> _open;
    std::vector<int> _cellOfOrder; // cell index by reach order
    std::uint32_t _search = 0;
};
