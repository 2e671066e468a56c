/*
 * Checks the grid path search on small hand-made maps and then against a second implementation on
 * random ones. A path lists its cells from start to goal, both included, and an empty path means
 * that none was found. The fixed cases settle the choice among equally short paths, the cell
 * values that block, bad endpoints and the limit on selected cells. The random comparison then
 * demands the same cells, not just the same length, from a fresh search object and from one used
 * again and again.
 */
#include "map/AStar.h"
#include "map/LinearOpenListAStar.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The walker's own id, passed to every search; a cell holding it does not block the walker.
constexpr int PLAYER = 1000;

using Path = std::vector<Point2>;

// Cells not listed keep the value that Create gives them, which the tests count on being walkable.
Layer2D Grid(int width, int height, const std::vector<std::pair<Point2, int>>& cells = {}) {
    Layer2D layer;
    layer.Create(width, height, "test");
    for (const auto& [p, v] : cells) {
        layer.Set(p.x, p.y, v);
    }
    return layer;
}

// Uses a new search object each time, so no case depends on an earlier one.
Path Search(const Layer2D& layer, Point2 from, Point2 to, int goalObjId = 0, bool rivers = false) {
    return AStar{}.StartAStar(layer, from, to, PLAYER, goalObjId, rivers);
}

// Every shortest path here has five cells, so only the order in which neighbours are tried
// decides. Without the rivers flag the path goes along x first, with it along y first.
TEST(AStar, NeighbourOrderPicksAmongEqualPaths) {
    const Layer2D layer = Grid(3, 3, {{{0, 0}, PLAYER}});
    EXPECT_EQ(Search(layer, {0, 0}, {2, 2}, 0, false), (Path{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}));
    EXPECT_EQ(Search(layer, {0, 0}, {2, 2}, 0, true), (Path{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}));
}

// An object's cell blocks unless its id is the one aimed at: 1005 can be entered with goal id 1005
// but not with 0.
TEST(AStar, GoalObjectMayBeEntered) {
    const Layer2D layer = Grid(3, 3, {{{2, 2}, 1005}});
    EXPECT_EQ(Search(layer, {0, 0}, {2, 2}, 1005).back(), (Point2{2, 2}));
    EXPECT_TRUE(Search(layer, {0, 0}, {2, 2}, 0).empty());
}

TEST(AStar, WhichCellsBlock) {
    // A 3 × 1 corridor whose middle cell holds the value; the walk needs to pass it.
    struct Case {
        int value;
        int goalObjId;
        bool passable;
    };
    for (const Case c : {Case{0, 0, true},
                         {-1, 0, true},
                         {-7, 0, true},
                         {PLAYER, 0, true},
                         {1005, 1005, true},
                         {1, 0, false},
                         {2, 0, false},
                         {50, 0, false},
                         {100, 0, false},
                         {101, 0, false},
                         {900, 0, false},
                         {1003, 1005, false}}) {
        const Layer2D layer = Grid(3, 1, {{{1, 0}, c.value}});
        // The corridor has no way round, so the path has all three cells or is empty.
        EXPECT_EQ(Search(layer, {0, 0}, {2, 0}, c.goalObjId).size(), c.passable ? 3U : 0U) << c.value;
    }
}

TEST(AStar, NoPathForBadEndpoints) {
    // One grid serves all cases: a wall in the first corner, an entrance in the last, and valid
    // indices from 0 to 3.
    const Layer2D layer = Grid(4, 4, {{{0, 0}, 1}, {{3, 3}, 101}});
    EXPECT_TRUE(Search(layer, {1, 1}, {1, 1}).empty()) << "start = goal";
    EXPECT_TRUE(Search(layer, {0, 0}, {2, 2}).empty()) << "blocked start";
    EXPECT_TRUE(Search(layer, {-1, 2}, {2, 2}).empty()) << "start outside";
    EXPECT_TRUE(Search(layer, {1, 1}, {4, 1}).empty()) << "goal outside";
    EXPECT_TRUE(Search(layer, {1, 1}, {3, 3}).empty()) << "goal is an entrance not aimed at";
    EXPECT_EQ(Search(layer, {1, 1}, {3, 3}, 101).size(), 5U) << "entrance aimed at";
}

TEST(AStar, GivesUpAfterAThousandSelections) {
    // In a corridor the k-th selected cell is k steps from the start.
    const Layer2D layer = Grid(1, 1002);
    EXPECT_EQ(Search(layer, {0, 0}, {0, 1000}).size(), 1001U);
    // Row 1001 is still inside the grid of 1002 rows, so it is the limit that makes this empty,
    // not the edge.
    EXPECT_TRUE(Search(layer, {0, 0}, {0, 1001}).empty());
}

// Cell values as maps hold them, floor most often.
int RandomCell(std::mt19937& rng, int wallPercent) {
    static constexpr int blockers[] = {1, 2, 3, 100, 101, 135, 900, 1001, 1003, 10020};
    // Zero fills six of the nine places. The 1005 is walkable only in searches that aim at it, so
    // the blocked share is often higher than wallPercent.
    static constexpr int walkable[] = {0, 0, 0, 0, 0, 0, -1, PLAYER, 1005};
    if (static_cast<int>(rng() % 100) < wallPercent) {
        return blockers[rng() % std::size(blockers)];
    }
    return walkable[rng() % std::size(walkable)];
}

TEST(AStar, SameResultsAsTheLinearOpenList) {
    // The fixed seed gives the same cases on every run, so a reported case number can be found
    // again.
    std::mt19937 rng(20240611);
    AStar reused; // one object for all searches: its pool must not leak between them
    int found = 0;
    int empty = 0;
    for (int i = 0; i < 4000; ++i) {
        // Every tenth grid is 60 × 60; the others have sides from 1 to 24, so the reused object
        // keeps switching between sizes.
        const bool big = i % 10 == 0;
        const int width = big ? 60 : 1 + static_cast<int>(rng() % 24);
        const int height = big ? 60 : 1 + static_cast<int>(rng() % 24);
        const int wallPercent = static_cast<int>(rng() % 50);
        Layer2D layer = Grid(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                layer.Set(x, y, RandomCell(rng, wallPercent));
            }
        }
        // Endpoints one cell beyond the edges now and then; sometimes the same cell.
        const Point2 start{static_cast<int>(rng() % (width + 2)) - 1,
                           static_cast<int>(rng() % (height + 2)) - 1};
        Point2 goal{static_cast<int>(rng() % (width + 2)) - 1, static_cast<int>(rng() % (height + 2)) - 1};
        if (i % 50 == 1) {
            goal = start;
        }
        // Clears a wall that may have been drawn on the start cell, which would make the result
        // empty at once.
        layer.Set(start.x, start.y, PLAYER);
        // 135 and 1003 are also among the blockers, so some searches aim at a cell value that
        // otherwise blocks.
        const int goalObjId = std::array{0, 1005, 135, 1003}[rng() % 4];
        const bool rivers = rng() % 2 == 0;

        const Path expected = LinearOpenListAStar{}.StartAStar(layer, start, goal, PLAYER, goalObjId, rivers);
        ASSERT_EQ(AStar{}.StartAStar(layer, start, goal, PLAYER, goalObjId, rivers), expected)
            << "case " << i;
        ASSERT_EQ(reused.StartAStar(layer, start, goal, PLAYER, goalObjId, rivers), expected) << "case " << i;
        (expected.empty() ? empty : found)++;
    }
    // Both outcomes are well represented, so the comparison says something.
    EXPECT_GT(found, 500);
    EXPECT_GT(empty, 500);
}

} // namespace
