/*
 * Builds the current map from its level file and object rows, then answers walking and event
 * requests on it. The grid is the shared state: level values, blocked cells and object ids all sit
 * in its cells, and objDic leads from an id back to the live object. Loading runs in a fixed
 * order: grid, objects, events, then markers, since each later step reads what the earlier ones
 * left. The map id is not passed along but read from DataManager::LoadData, so it must be set
 * first.
 */
#include "map/MapManager.h"

#include "db/DataTable.h"
#include "db/DbStatements.h"
#include "db/SqliteDatabase.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Text.h"
#include "map/AStar.h"
#include "map/DestroyTag.h"
#include "map/IMapEventHost.h"
#include "map/MapBox.h"
#include "map/TMXLoader.h"
#include "state/DataManager.h"

#include <exception>
#include <optional>

namespace {

// Covers both ranges ExecuteLayerEvent tells apart: 101 to 899 and 900 to 999.
bool IsEntrance(int v) {
    return v >= 101 && v <= 999;
}

// A column that may be null or absent reads as the fallback instead of failing the row.
int IntOr(const DataRow& row, const char* column, int fallback) {
    const DbValue& v = row[column];
    if (const int* i = std::get_if<int>(&v)) {
        return *i;
    }
    return fallback;
}

// The scenario stores either the bare template name or its whole resource path.
std::string TemplatePath(const std::string& fileName, int objType) {
    // For example, "Chair" becomes "Pregabs_bed/Chair" for type 3 and "Prefabs/Chair" for other
    // types, while "Prefabs/Chair" stays as it is.
    if (fileName.find('/') != std::string::npos) {
        return fileName;
    }
    return (objType == 3 ? "Pregabs_bed/" : "Prefabs/") + fileName;
}

} // namespace

void MapManager::Awake() {
    instance_ = this;
}

void MapManager::OnDestroy() {
    // A newer manager may have registered itself already; its pointer must survive the end of the
    // old one.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void MapManager::InitializeMapManager() {
    // Ids left from the previous map would make LoadMapData reject rows of the new map as
    // duplicates.
    objDic.clear();
    auto& position = DataManager::LoadData;
    const std::string file = "Levels/" + std::to_string(position.LastMapId);
    TMXLoader loader;
    built_ = loader.Load(file, vz::Resources::LoadText(file), DataManager::LoadDataOnDLC.Language == "CH");
    // Grid and title are taken over even when loading failed, so nothing of the previous map's
    // grid remains in use.
    layer = loader.GetLayer(0);
    ShowTitle(layer.MapTitle());
    position.LastMapTitle = layer.MapTitle();
    if (!built_) {
        // The grid stays empty: nothing can walk, and no object has a cell to stand on.
        vz::Log::Error("map {}: no objects or markers are created", position.LastMapId);
        return;
    }
    // Objects come before UpdateDBEvent, which loads events for the objects now present, and
    // before the markers, which are chosen from the final cell values.
    LoadMapData();
    IMapEventHost::Current().UpdateDBEvent();
    if (show_grid) {
        SetDebugTile();
    } else {
        SetEntranceTile();
    }
}

void MapManager::RestartMap(int mapId) {
    // The id is set first because the steps below read it, and old events are forgotten before
    // InitializeMapManager loads new ones.
    DataManager::LoadData.LastMapId = mapId;
    IMapEventHost::Current().InitializeEventManager();
    InitializeMapManager();
    if (auto* box = MapBox::Instance()) {
        box->LoadMapImage(mapId);
    }
}

void MapManager::ShowTitle(const std::string& title) {
    if (auto* text = CurrentMapText.Get()) {
        text->SetText(title);
    }
    if (vz::GameObject* band = CurrentMapTitleBand.Get()) {
        band->SetActive(!title.empty());
    }
}

std::optional<DataTable> MapManager::ReadObjectRows(int mapId) {
    try {
        // The connection lives only for this call. An unavailable database and an exception both
        // end as nullopt, which the caller treats as a map without objects.
        SqliteDatabase db("Virizavo.db");
        auto rows = db.ExecuteQuery(DbStatements::SELECT_MAP_OBJECTS_OF_MAP, {mapId});
        if (!rows) {
            vz::Log::Error("map {}: the working database is not available; the map has no objects", mapId);
        }
        return rows;
    } catch (const std::exception& e) {
        vz::Log::Error("map {}: reading its objects failed: {}", mapId, e.what());
        return std::nullopt;
    }
}

void MapManager::LoadMapData() {
    const int mapId = DataManager::LoadData.LastMapId;
    // A row source, when set, replaces the database read entirely.
    if (auto rows = rowSource_ ? rowSource_(mapId) : ReadObjectRows(mapId)) {
        LoadMapData(*rows);
    }
}

void MapManager::LoadMapData(const DataTable& rows) {
    const int mapId = DataManager::LoadData.LastMapId;
    for (const DataRow& row : rows.Rows) {
        int objId = 0;
        int objType = 0;
        Point2 cell;
        // These columns are required: one bad row is logged and dropped, and the loop goes on with
        // the next.
        try {
            objId = row.GetInt("objId");
            cell = {row.GetInt("posX"), row.GetInt("posY")};
            objType = row.GetInt("objType");
        } catch (const std::exception& e) {
            vz::Log::Error("map {}: skipping an object row: {}", mapId, e.what());
            continue;
        }
        switch (objType) {
        case 0:
        case 1:
        case 3:
            // The first row wins. Checking before creation means the duplicate leaves neither a
            // scene object nor a changed cell behind.
            if (objDic.contains(objId)) {
                vz::Log::Error("map {}: object {} appears twice; the row at ({}, {}) is skipped", mapId,
                               objId, cell.x, cell.y);
                break;
            }
            CreateMapObject(row, objId, cell, objType);
            break;
        case 2:
            // Type 2 creates no object; it only marks the cell with 1, a positive value that path
            // search treats as an obstacle.
            layer.Set(cell.x, cell.y, 1);
            break;
        default:
            vz::Log::Warn("map {}: object {} has unknown type {}; skipped", mapId, objId, objType);
            break;
        }
    }
}

// The name, template and component checks come before the grid is touched, so a row skipped by
// them leaves its cell as it was.
void MapManager::CreateMapObject(const DataRow& row, int objId, Point2 cell, int objType) {
    const int mapId = DataManager::LoadData.LastMapId;
    const std::string fileName = row.Has("fileName") ? row.GetString("fileName") : std::string();
    if (fileName.empty()) {
        vz::Log::Error("map {}: object {} has no ObjName row (objNameId {}); skipped", mapId, objId,
                       IntOr(row, "objNameId", -1));
        return;
    }
    const std::string path = TemplatePath(fileName, objType);
    vz::GameObject* object = vz::Resources::Instantiate(path);
    if (!object) {
        vz::Log::Error("map {}: object {}: template \"{}\" could not be created; skipped", mapId, objId,
                       path);
        return;
    }
    auto* mapObject = object->GetComponent<MapPiece>();
    if (!mapObject) {
        vz::Log::Error("map {}: object {}: template \"{}\" has no MapObject; skipped", mapId, objId, path);
        // The instance already exists at this point but is neither tagged nor in objDic, so it has
        // to be removed here.
        vz::GameObject::Destroy(object);
        return;
    }
    object->SetTag(DESTROY_TAG); // the map clean-up finds them by this tag
    if (objType == 3) {
        object->transform().SetLocalPosition({0, 0, 0}); // a bed carries its own placement
    } else {
        // The id in the cell blocks other walkers and lets a cell value be traced back to its
        // object. It replaces whatever the level file had there; beds skip this and occupy no
        // cell.
        layer.Set(cell.x, cell.y, objId);
        object->transform().SetLocalPosition(StandPosition(cell));
    }
    object->transform().SetLocalRotation(0);
    const bool character = objType == 0;
    // For non-characters the last three values are -1, which keeps them apart from a character
    // whose columns are null and read as 0.
    mapObject->InitializeObj(
        objId, cell, character, row.GetString("chrName"), objType, IntOr(row, "objNameId", 0),
        IntOr(row, "delSection", 0), IntOr(row, "rotate", 0), character ? IntOr(row, "aiType", 0) : -1,
        character ? IntOr(row, "moveX", 0) : -1, character ? IntOr(row, "moveY", 0) : -1);
    // Registered last, so FindObject returns only objects that have been initialised.
    objDic[objId] = mapObject;
}

// Returns null when the template name is empty or creation fails; a null holder leaves the marker
// without a parent.
vz::GameObject* MapManager::CreateMarker(const std::string& templatePath, Point2 cell,
                                         vz::GameObject* holder) {
    if (templatePath.empty()) {
        return nullptr;
    }
    vz::GameObject* marker = vz::Resources::Instantiate(templatePath);
    if (!marker) {
        return nullptr;
    }
    marker->transform().SetLocalPosition(MarkerPosition(cell));
    marker->transform().SetLocalRotation(0);
    if (holder) {
        marker->SetParent(holder, true);
    }
    return marker;
}

void MapManager::SetEntranceTile() {
    vz::GameObject* holder = vz::GameObject::Create("EntranceTiles");
    // CreateMarker sets no tag, so the markers are tied to the map clean-up through this holder.
    holder->SetTag(DESTROY_TAG);
    for (int y = 0; y < layer.Height(); ++y) {
        for (int x = 0; x < layer.Width(); ++x) {
            // Object ids are already in the grid, so an entrance cell covered by object 5000 gets
            // no marker.
            if (IsEntrance(layer.Get(x, y))) {
                if (vz::GameObject* marker = CreateEntranceTile(x, y)) {
                    marker->SetParent(holder, true);
                }
            }
        }
    }
}

vz::GameObject* MapManager::CreateEntranceTile(int ix, int iy) {
    if (entranceHex.empty()) {
        vz::Log::Warn("map: no entrance marker template is configured");
        return nullptr;
    }
    return CreateMarker(entranceHex, {ix, iy}, nullptr);
}

void MapManager::SetDebugTile() {
    vz::GameObject* holder = vz::GameObject::Create("DebugTiles");
    holder->SetTag(DESTROY_TAG);
    for (int y = 0; y < layer.Height(); ++y) {
        for (int x = 0; x < layer.Width(); ++x) {
            const int v = layer.Get(x, y);
            // Stays null for values without a tile, such as object id 5000. Free cells form a
            // checkerboard: (0, 0) is yellow, (1, 0) blue.
            const std::string* choice = nullptr;
            if (v == 1) {
                choice = &blackHex;
            } else if (v >= 101 && v <= 998) {
                choice = &whiteHex;
            } else if (v == 0) {
                choice = (x + y) % 2 == 0 ? &yellowHex : &blueHex;
            }
            if (choice) {
                CreateMarker(*choice, {x, y}, holder);
            }
        }
    }
}

int MapManager::LayerGetOnMapManager(Point2 kPoint) const {
    return layer.Get(kPoint.x, kPoint.y);
}

void MapManager::LayerSetOnMapManager(Point2 kPoint, int tileId, float waitTime) {
    // With no delay the cell is changed before returning, so the caller can read the new value at
    // once.
    if (waitTime == 0.0f) {
        layer.Set(kPoint.x, kPoint.y, tileId);
        return;
    }
    StartCoroutine(DelayedLayerSet(kPoint, tileId, waitTime), "LayerSetOnMapManager");
}

// The parameters are taken by value because the coroutine still needs them after the wait, when
// the caller's variables may be gone.
vz::Task MapManager::DelayedLayerSet(Point2 kPoint, int tileId, float waitTime) {
    co_await vz::WaitForSeconds{waitTime};
    layer.Set(kPoint.x, kPoint.y, tileId); // the grid current now, even when the map was rebuilt meanwhile
}

void MapManager::ExecuteLayerEvent(int tileId) {
    auto& host = IMapEventHost::Current();
    // A registered object takes precedence over the entrance ranges. Without one, 150 goes to
    // MapMove, 900 to MapMoveSpecial, and a value outside both ranges does nothing.
    if (!objDic.contains(tileId)) {
        if (tileId >= 101 && tileId <= 899) {
            host.MapMove(tileId);
        } else if (tileId >= 900 && tileId <= 999) {
            host.MapMoveSpecial(tileId);
        }
        return;
    }
    // Integer division drops the last digit: 20051 becomes 2005, while 10000 itself is unchanged.
    // From here on the object, its event and the callback all use the reduced id.
    if (tileId > 10000) {
        tileId /= 10; // this object stands in for the one with a tenth of its id
    }
    // Still needed after the check above: the reduced id may not be registered, or the object may
    // have been destroyed while its entry remained.
    MapPiece* target = FindObject(tileId);
    if (!target) {
        vz::Log::Error("map: object {} is not on the map; its event is not run", tileId);
        return;
    }
    target->PreEvent();
    host.ExecuteNewEventNode(tileId);
    // The event can outlast this manager or the object, so the callback keeps a weak reference and
    // an id and looks both up when it runs.
    vz::WeakRef<MapManager> self(this);
    host.SetExitEventCallback([self, tileId] {
        if (MapManager* map = self.Get()) {
            if (MapPiece* object = map->FindObject(tileId)) {
                object->AllowMoveAfterEvent();
            }
        }
    });
}

std::vector<Point2> MapManager::ObjMove(Point2 sPoint, Point2 gPoint, int selfId, int goalObjId,
                                        bool rivers) const {
    // A fresh search object per call keeps this method const, at the price of allocating the node
    // pool each time.
    return AStar().StartAStar(layer, sPoint, gPoint, selfId, goalObjId, rivers);
}

MapPiece* MapManager::FindObject(int objId) const {
    auto it = objDic.find(objId);
    // Null means either an unknown id or an object that no longer exists; callers cannot tell
    // which.
    return it == objDic.end() ? nullptr : it->second.Get();
}

std::vector<MapObjectRecord> MapManager::MapObjectsOnScreen() const {
    std::vector<MapObjectRecord> records;
    for (const auto& [id, ref] : objDic) {
        // Entries whose object is gone are passed over, so the result can be shorter than objDic.
        if (const MapPiece* o = ref.Get()) {
            records.push_back(o->Record());
        }
    }
    return records;
}
