#pragma once
// Drives the map demo scene: builds a map from rows given in the scene, places the player, and stands
// in for the event engine (a tapped object answers with a balloon; entrances move between the maps).
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "map/IMapEventHost.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

class DataTable;

class MapDemoDirector : public vz::Component, public IMapEventHost {
public:
    static constexpr float ANSWER_SECONDS = 1.5f;

    int mapId = 109;
    int playerX = 5;
    int playerY = 5;
    int playerRotate = 0;
    int playerShape = 0;
    /// Object rows: objId, mapId, posX, posY, objType, fileName, chrName, rotate, aiType, moveX, moveY.
    nlohmann::json objects = nlohmann::json::array();
    /// Arrivals: entranceId, mapId, posX, posY, rotate (-1 keeps the facing).
    nlohmann::json entrances = nlohmann::json::array();

    void Start() override;
    void OnDestroy() override;

    void InitializeEventManager() override;
    void UpdateDBEvent() override {}
    void ExecuteNewEventNode(int tileId) override;
    void SetExitEventCallback(std::function<void()> callback) override {
        exitEventCallback_ = std::move(callback);
    }
    void MapMove(int tileId) override;
    void MapMoveSpecial(int tileId) override;
    bool RouteTouchToEvent() override { return running_; }

    /// The demo's object rows of one map, as the object query would return them.
    DataTable RowsOfMap(int id) const;

private:
    vz::Task AnswerTask(int tileId);
    void EndEvent();

    std::function<void()> exitEventCallback_;
    bool running_ = false;
};
