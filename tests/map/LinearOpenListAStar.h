/*
 * Searches a grid for a four-way path and returns it as cells in walking order, or an empty list
 * when none is found. StartAStar opens the start, then repeats three steps: take the current node
 * off the open list, open its neighbours, pick the lowest score. ANodeMgr lives for one search and
 * owns the nodes in its pool; the open list and parent links point into that pool, so the path is
 * copied out as points before the manager goes away.
 */
#pragma once
// Reference path search: the open list is a plain list scanned from its front on every selection and
// nodes are pooled in a hash map by cell index. Kept to check AStar against and to measure it by.
#include "map/Layer2D.h"
#include "map/Point2.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <vector>

class LinearOpenListAStar {
public:
    enum class eStatus { None = 0, Open = 1, Closed = 2 };

    struct ANode {
        eStatus _status = eStatus::None;
        int _cost = 0;
        int _heuristic = 0;
        ANode* _parent = nullptr;
        int _x = 0;
        int _y = 0;

        int GetScore() const { return _cost + _heuristic; }
        bool IsNone() const { return _status == eStatus::None; }
        void Open(ANode* parent, int cost) {
            _status = eStatus::Open;
            _cost = cost;
            _parent = parent;
        }
        // Follows the parent links, so the points come out last cell first; StartAStar has to
        // reverse them.
        void GetPath(std::vector<Point2>& pList) const {
            for (const ANode* n = this; n != nullptr; n = n->_parent) {
                pList.emplace_back(n->_x, n->_y);
            }
        }
    };

    class ANodeMgr {
    public:
        ANodeMgr(const Layer2D& layer, int xgoal, int ygoal, int selfId, int goalObjId, bool rivers)
            : _layer(layer), _rivers(rivers), _xgoal(xgoal), _ygoal(ygoal), _selfId(selfId),
              _goalObjId(goalObjId) {}

        // A known cell keeps its state, as try_emplace leaves an existing entry alone. Pointers to
        // unordered_map elements survive rehashing, so they stay usable while the pool grows.
        ANode* GetNode(int x, int y) {
            auto [it, created] = _pool.try_emplace(_layer.ToIdx(x, y));
            if (created) {
                it->second._x = x;
                it->second._y = y;
                it->second._heuristic = std::abs(_xgoal - x) + std::abs(_ygoal - y);
            }
            return &it->second;
        }
        void AddOpenList(ANode* node) { _openList.push_back(node); }
        void RemoveOpenList(ANode* node) {
            const auto it = std::find(_openList.begin(), _openList.end(), node);
            if (it != _openList.end()) {
                _openList.erase(it);
            }
        }

        ANode* OpenNode(int x, int y, int cost, ANode* parent) {
            // The range test has to come first: Get answers -1 outside the grid, and the test for
            // positive values below would let that through.
            if (_layer.IsOutOfRange(x, y)) {
                return nullptr;
            }
            const int v = _layer.Get(x, y);
            if (v > 0 && v != _selfId && v != _goalObjId) {
                return nullptr;
            }
            ANode* node = GetNode(x, y);
            // A node keeps status Open after leaving the open list, so a cell is opened once and
            // its first parent and cost stand.
            if (!node->IsNone()) {
                return nullptr;
            }
            node->Open(parent, cost);
            AddOpenList(node);
            return node;
        }

        void OpenAround(ANode* parent) {
            const int x = parent->_x;
            const int y = parent->_y;
            const int cost = parent->_cost + 1;
            // The order decides which of two equal nodes stands earlier in the open list, so the
            // two branches can lead to different paths.
            if (_rivers) {
                OpenNode(x, y + 1, cost, parent);
                OpenNode(x + 1, y, cost, parent);
                OpenNode(x, y - 1, cost, parent);
                OpenNode(x - 1, y, cost, parent);
            } else {
                OpenNode(x - 1, y, cost, parent);
                OpenNode(x, y - 1, cost, parent);
                OpenNode(x + 1, y, cost, parent);
                OpenNode(x, y + 1, cost, parent);
            }
        }

        ANode* SearchMinScoreNodeFromOpenList() {
            int min = 9999;
            int minCost = 9999;
            ANode* minNode = nullptr;
            for (ANode* node : _openList) {
                const int score = node->GetScore();
                if (score > min) {
                    continue;
                }
                // On equal scores the lower cost wins: score 5 with cost 2 replaces score 5 with
                // cost 3. With equal costs the earlier node stays.
                if (score == min && node->_cost >= minCost) {
                    continue;
                }
                min = score;
                minCost = node->_cost;
                minNode = node;
            }
            return minNode;
        }

    private:
        const Layer2D& _layer;
        bool _rivers;
        std::vector<ANode*> _openList;
        std::unordered_map<int, ANode> _pool;
        int _xgoal;
        int _ygoal;
        int _selfId;
        int _goalObjId;
    };

    std::vector<Point2> StartAStar(const Layer2D& layer, Point2 pStart, Point2 pGoal, int selfId,
                                   int goalObjId, bool rivers) {
        std::vector<Point2> pList;
        ANodeMgr mgr(layer, pGoal.x, pGoal.y, selfId, goalObjId, rivers);
        ANode* node = mgr.OpenNode(pStart.x, pStart.y, 0, nullptr);
        if (node == nullptr) {
            return pList;
        }
        int cnt = -1;
        while (true) {
            mgr.RemoveOpenList(node);
            mgr.OpenAround(node);
            node = mgr.SearchMinScoreNodeFromOpenList();
            if (node == nullptr) {
                break;
            }
            if (node->_x == pGoal.x && node->_y == pGoal.y) {
                mgr.RemoveOpenList(node);
                node->GetPath(pList);
                std::reverse(pList.begin(), pList.end());
                break;
            }
            // The counter reaches 999 on the 1000th selected node that is not the goal; the search
            // then ends with an empty list.
            if (++cnt == 999) {
                break;
            }
        }
        return pList;
    }
};
