/*
 * Runs a map scene from JSON rows and stands in for the event engine. Start registers the object
 * as event host, hands RowsOfMap to the MapManager, builds the map and then places the player. An
 * event on a tile sets running_, which makes RouteTouchToEvent take the taps until AnswerTask has
 * waited and EndEvent clears it. MapMove finds the entrance, removes the tagged objects, rebuilds
 * the map and sets the player on the arrival cell.
 */
#include "objects/MapDemoDirector.h"

#include "db/DataTable.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "map/DestroyTag.h"
#include "map/MapBox.h"
#include "map/MapManager.h"
#include "objects/MapObject.h"
#include "objects/Player.h"
#include "state/DataManager.h"

namespace {

constexpr int TALK_BALLOON = 4;

// Fractions, booleans, null and nested values all become the empty database value.
DbValue JsonToDb(const nlohmann::json& v) {
    if (v.is_number_integer()) {
        return v.get<int>();
    }
    if (v.is_string()) {
        return v.get<std::string>();
    }
    return std::monostate{};
}

} // namespace

DataTable MapDemoDirector::RowsOfMap(int id) const {
    DataTable table("map demo rows");
    for (const auto& row : objects) {
        // The object check comes first because value() throws on other JSON types. A row without
        // mapId counts as map 0.
        if (!row.is_object() || row.value("mapId", 0) != id) {
            continue;
        }
        DataRow out;
        for (const auto& [column, value] : row.items()) {
            out.Set(column, JsonToDb(value));
        }
        table.Rows.push_back(std::move(out));
    }
    return table;
}

void MapDemoDirector::Start() {
    IMapEventHost::SetCurrent(this);
    MapManager* map = MapManager::Instance();
    Player* player = Player::Instance();
    if (!map || !player || !player->mapObject) {
        vz::Log::Error("map demo: the scene needs a MapManager and a Player with a MapObject");
        return;
    }
    vz::WeakRef<MapDemoDirector> self(this);
    // The MapManager keeps this source and may outlive the director, hence the weak reference;
    // nullopt then says the rows cannot be read.
    map->SetObjectRowSource([self](int id) -> std::optional<DataTable> {
        if (const MapDemoDirector* d = self.Get()) {
            return d->RowsOfMap(id);
        }
        return std::nullopt;
    });
    auto& position = DataManager::LoadData;
    position.LastMapId = mapId;
    InitializeEventManager();
    // The row source and LastMapId must be set by now, since the build depends on both.
    map->InitializeMapManager();
    if (MapBox* box = MapBox::Instance()) {
        box->LoadMapImage(mapId);
    }
    MapObject* body = player->mapObject.Get();
    body->InitializeObj(Player::PLAYER_ID, {playerX, playerY}, true, "プレイヤー", 0, 1, 0, playerRotate, -1,
                        -1, -1);
    body->PositionReset(playerX, playerY);
    player->ChangeImage(playerShape);
}

void MapDemoDirector::OnDestroy() {
    // Another host may have registered since Start, and it must stay in place.
    if (&IMapEventHost::Current() == this) {
        IMapEventHost::SetCurrent(nullptr);
    }
}

void MapDemoDirector::InitializeEventManager() {
    // A callback still waiting is dropped without being called.
    exitEventCallback_ = nullptr;
    running_ = false;
}

void MapDemoDirector::ExecuteNewEventNode(int tileId) {
    MapManager* map = MapManager::Instance();
    if (!map || !map->FindObject(tileId)) {
        return; // no event under this key
    }
    running_ = true;
    StartCoroutine(AnswerTask(tileId), "AnswerTask");
}

vz::Task MapDemoDirector::AnswerTask(int tileId) {
    if (MapManager* map = MapManager::Instance()) {
        if (MapObject* object = MapObject::From(map->FindObject(tileId))) {
            // The balloon runs on the object itself for the same time as the wait below, so the
            // event ends together with it.
            object->StartCoroutine(object->BalloonAnimation(TALK_BALLOON, ANSWER_SECONDS),
                                   "BalloonAnimation");
        }
    }
    co_await vz::WaitForSeconds{ANSWER_SECONDS};
    EndEvent();
}

void MapDemoDirector::EndEvent() {
    running_ = false;
    if (exitEventCallback_) {
        // The member is emptied before the call, so a callback that registers a new exit callback
        // does not have it wiped afterwards.
        auto callback = std::move(exitEventCallback_);
        exitEventCallback_ = nullptr;
        callback();
    }
    if (Player* player = Player::Instance()) {
        player->UpdatePlayerPosition();
    }
}

void MapDemoDirector::MapMove(int tileId) {
    for (const auto& e : entrances) {
        if (!e.is_object() || e.value("entranceId", 0) != tileId) {
            continue;
        }
        MapManager* map = MapManager::Instance();
        Player* player = Player::Instance();
        if (!map || !player || !player->mapObject) {
            return;
        }
        // This has to come before RestartMap, or tagged objects made for the new map would be
        // destroyed as well.
        for (vz::GameObject* o : vz::GameObject::FindGameObjectsWithTag(DESTROY_TAG)) {
            vz::GameObject::Destroy(o);
        }
        // An entrance without mapId leads to the map configured for the scene.
        map->RestartMap(e.value("mapId", mapId));
        MapObject* body = player->mapObject.Get();
        // The old cell belongs to the old map: nothing of the new grid is cleared for it.
        body->currentGridPosition = {e.value("posX", 0), e.value("posY", 0)};
        body->PositionReset(e.value("posX", 0), e.value("posY", 0));
        if (const int rotate = e.value("rotate", -1); rotate >= 0) {
            body->RotationObj2(rotate);
        }
        player->UpdatePlayerPosition();
        return;
    }
    vz::Log::Warn("map demo: entrance {} leads nowhere", tileId);
}

void MapDemoDirector::MapMoveSpecial(int tileId) {
    vz::Log::Info("map demo: special entrance {} (the floor selection is not part of the demo)", tileId);
}
