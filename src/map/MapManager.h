#pragma once
// The current map: its grid from the map file, its objects from the working database, the title,
// the entrance (or debug) markers, and what lies behind a cell a walk ends against.
#include "db/IMapObjectSource.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "map/Layer2D.h"
#include "map/MapPiece.h"
#include "map/Point2.h"

#include "db/DataTable.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vz {
class GameObject;
class Text;
} // namespace vz

class MapManager : public vz::Component, public IMapObjectSource {
public:
    /// World units per grid step along x of the screen, and the lift of things standing on a cell.
    static constexpr float CELL_WIDTH = 1.72f;
    static constexpr float STAND_HEIGHT = 1.3f;
    static constexpr float MARKER_DEPTH = 1.0f;

    // Scene configuration: the title label, the band behind it and the marker and cursor templates
    // (resource paths).
    vz::WeakRef<vz::Text> CurrentMapText;
    vz::WeakRef<vz::GameObject> CurrentMapTitleBand;
    std::string blackHex, whiteHex, blueHex, yellowHex;
    std::string entranceHex;
    std::string selectHex, selectHex2, selectHex3;
    /// Developer flag: a marker on every cell instead of the entrance markers.
    bool show_grid = false;

    Layer2D layer;
    /// The map's objects by id (the player is not among them); entries die with their scene objects.
    std::map<int, vz::WeakRef<MapPiece>> objDic;

    static MapManager* Instance() { return instance_; }
    void Awake() override;
    void OnDestroy() override;

    /// Builds the map of `LastMapId` from its file and the working database.
    void InitializeMapManager();
    /// Moves to map `mapId`: the event engine forgets the old map's events, the map and its picture are
    /// built.
    void RestartMap(int mapId);
    /// Creates the objects of the current map from the object rows of its id.
    void LoadMapData();
    /// Creates the objects of `rows`, writes them into the grid and registers them in objDic.
    void LoadMapData(const DataTable& rows);
    void SetEntranceTile();
    /// A copy of entranceHex on cell (ix, iy); null when the template is missing.
    vz::GameObject* CreateEntranceTile(int ix, int iy);
    void SetDebugTile();

    int LayerGetOnMapManager(Point2 kPoint) const;
    /// Writes the cell now (waitTime 0) or after waitTime seconds into the grid current then.
    void LayerSetOnMapManager(Point2 kPoint, int tileId, float waitTime);
    /// Runs what lies behind cell value `tileId`: an object's event, a map move or the floor selection.
    void ExecuteLayerEvent(int tileId);
    std::vector<Point2> ObjMove(Point2 sPoint, Point2 gPoint, int selfId, int goalObjId, bool rivers) const;

    /// The live object registered under `objId`, or null.
    MapPiece* FindObject(int objId) const;
    /// Where the object rows of a map come from (the joined columns of the object query); nullopt when
    /// they cannot be read.
    using ObjectRowSource = std::function<std::optional<DataTable>(int mapId)>;
    /// Replaces the working database as the source of object rows (a developer scene); empty restores it.
    void SetObjectRowSource(ObjectRowSource source) { rowSource_ = std::move(source); }
    /// The rows of map `mapId` from the working database.
    static std::optional<DataTable> ReadObjectRows(int mapId);

    /// Whether the last build found a usable map file.
    bool MapBuilt() const { return built_; }

    static float ClcCoordinateX(int posX, int posY) {
        return CELL_WIDTH * static_cast<float>(posX) - CELL_WIDTH * static_cast<float>(posY);
    }
    static float ClcCoordinateY(int posX, int posY) { return static_cast<float>(-posY - posX); }
    /// Where an object or character standing on the cell is placed.
    static vz::Vec3 StandPosition(Point2 p) {
        return {ClcCoordinateX(p.x, p.y), ClcCoordinateY(p.x, p.y) + STAND_HEIGHT, p.GetZ()};
    }
    /// Where a marker of the cell is placed.
    static vz::Vec3 MarkerPosition(Point2 p, float depth = MARKER_DEPTH) {
        return {ClcCoordinateX(p.x, p.y), ClcCoordinateY(p.x, p.y), depth};
    }

    std::vector<MapObjectRecord> MapObjectsOnScreen() const override;
    /// Shows the map's title, with its band behind it while there is a title.
    void ShowTitle(const std::string& title);

private:
    void CreateMapObject(const class DataRow& row, int objId, Point2 cell, int objType);
    vz::GameObject* CreateMarker(const std::string& templatePath, Point2 cell, vz::GameObject* holder);
    vz::Task DelayedLayerSet(Point2 kPoint, int tileId, float waitTime);

    inline static MapManager* instance_ = nullptr;
    bool built_ = false;
    ObjectRowSource rowSource_;
};
