/*
 * Builds a fresh world around each test and offers helpers that write its input. SetUp points the
 * static paths, resource root, save data and event host at this fixture, writes the templates and
 * creates the map and player objects; TearDown detaches the host and resource root again. A test
 * then writes a level and a database, calls InitializeMapManager, places the player if it needs
 * one, and advances time with Run. What the map asks of the event engine lands in
 * RecordingHost::calls in the order of the calls.
 */
#pragma once
// A small map world for tests: temp asset and data folders, object and marker templates, a scene with
// the map manager and the player, a working database, and an event host that records what it is asked.
#include "db/DbSchema.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Paths.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "map/IMapEventHost.h"
#include "map/MapBox.h"
#include "map/MapComponents.h"
#include "map/MapManager.h"
#include "objects/MapObject.h"
#include "objects/ObjectComponents.h"
#include "objects/Player.h"
#include "state/DataManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

namespace maptest {

/// Records the map's calls into the event engine; an event "runs" until EndEvent.
class RecordingHost : public IMapEventHost {
public:
    std::vector<std::string> calls;
    std::function<void()> exitCallback;
    bool eventRunning = false;

    void InitializeEventManager() override { calls.push_back("InitializeEventManager"); }
    void UpdateDBEvent() override { calls.push_back("UpdateDBEvent"); }
    // Records the call and leaves eventRunning as it is, so a test that wants touches routed to an
    // event sets the flag itself.
    void ExecuteNewEventNode(int tileId) override { calls.push_back("Execute " + std::to_string(tileId)); }
    void SetExitEventCallback(std::function<void()> callback) override { exitCallback = std::move(callback); }
    void MapMove(int tileId) override { calls.push_back("MapMove " + std::to_string(tileId)); }
    void MapMoveSpecial(int tileId) override { calls.push_back("MapMoveSpecial " + std::to_string(tileId)); }
    bool RouteTouchToEvent() override {
        if (eventRunning) {
            calls.push_back("touch to event");
        }
        return eventRunning;
    }
    /// Ends the event: the exit callback runs once.
    void EndEvent() {
        eventRunning = false;
        // The callback is moved out before it runs, so a second EndEvent does nothing and a
        // callback that installs a new one does not lose it.
        if (auto callback = std::exchange(exitCallback, nullptr)) {
            callback();
        }
    }
};

/// A character template: the parts the map object looks up, and a balloon animator.
inline const char* CHARACTER_PREFAB = R"({
  "name": "Chara", "tag": "destroy",
  "components": [{"type": "MapObject", "BalloonAnim": "Balloon",
                  "LBSprite": "pic/LB", "LUSprite": "pic/LU", "RBSprite": "pic/RB", "RUSprite": "pic/RU"}],
  "children": [
    {"name": "ImageWrap", "components": [{"type": "Animator"}], "children": [
      {"name": "Player", "components": [{"type": "SpriteRenderer"}]},
      {"name": "shadow", "components": [{"type": "SpriteRenderer"}]}]},
    {"name": "Balloon", "components": [{"type": "Animator"}]}]
})";

// Serves the lamp and the bed alike. Unlike the character template it has no ImageWrap child and
// no sprite settings.
inline const char* STILL_PREFAB =
    R"({"name": "Still", "tag": "destroy", "components": [{"type": "MapObject"}],
  "children": [{"name": "Balloon", "components": [{"type": "Animator"}]}]})";

class MapTestWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration comes before the first Instantiate because the templates name their
        // components as strings.
        vz::RegisterAnimComponents();
        vz::RegisterRenderComponents();
        RegisterMapComponents();
        RegisterObjectComponents();
        vz::Paths::SetAssetDir(dir / "assets");
        vz::Paths::SetDataDir(dir / "data");
        std::filesystem::create_directories(dir / "data");
        vz::Resources::SetRoot(dir / "assets");
        // The cache is static and asset names repeat between tests, so a template from an earlier
        // test's folder could otherwise come back.
        vz::Resources::ClearCache();
        DataManager::LoadData = SaveData{};
        DataManager::LoadDataOnDLC = SaveDataOnDLC{};
        IMapEventHost::SetCurrent(&host);

        Asset("Prefabs/Chara.json", CHARACTER_PREFAB);
        Asset("Prefabs/Still.json", STILL_PREFAB);
        // The object name 'Bed' has to resolve here, as no Prefabs/Bed is written, so the folder
        // must keep this spelling.
        Asset("Pregabs_bed/Bed.json", STILL_PREFAB);
        for (const char* marker :
             {"Entrance", "Black", "White", "Blue", "Yellow", "Walk", "Blocked", "Look"}) {
            Asset(std::string("Prefabs/Hex") + marker + ".json",
                  std::string(R"({"name": "Hex)") + marker + R"("})");
        }
        Asset("Prefabs/Map109.json", R"({"name": "Map109"})");

        vz::GameObject* mapObject = vz::GameObject::Create("Map");
        map = mapObject->AddComponent<MapManager>();
        box = mapObject->AddComponent<MapBox>();
        map->entranceHex = "Prefabs/HexEntrance";
        map->blackHex = "Prefabs/HexBlack";
        map->whiteHex = "Prefabs/HexWhite";
        map->blueHex = "Prefabs/HexBlue";
        map->yellowHex = "Prefabs/HexYellow";
        map->selectHex = "Prefabs/HexWalk";
        map->selectHex2 = "Prefabs/HexBlocked";
        map->selectHex3 = "Prefabs/HexLook";
        // The entries between the two names hold the positions, so that map 109 stays at entry 8.
        // Map101 has no file until a test writes one.
        box->mapImagePrefab = {"Prefabs/Map101", "", "", "", "", "", "", "", "Prefabs/Map109"};

        vz::GameObject* playerObject = vz::Resources::Instantiate("Prefabs/Chara");
        playerObject->SetName("PlayerObj");
        // Replaces the destroy tag that the character template brings, so the player is not found
        // among the objects carrying that tag.
        playerObject->SetTag("Player");
        playerBody = playerObject->GetComponent<MapObject>();
        player = playerObject->AddComponent<Player>();
        player->mapObject = playerBody;
    }

    void TearDown() override {
        // The host is a member of this fixture, so the static pointer has to let go of it before
        // the fixture is destroyed.
        IMapEventHost::SetCurrent(nullptr);
        vz::Resources::SetRoot("assets");
        vz::Resources::ClearCache();
    }

    void Asset(const std::string& path, const std::string& text) const { dir.Write("assets/" + path, text); }

    /// Writes map `id` with CSV rows (one string per row) and makes it the current map.
    void WriteMap(int id, const std::vector<std::string>& rows, const std::string& title = "Room") {
        std::string csv = "\n";
        for (const auto& row : rows) {
            csv += row + "\n";
        }
        // Width is measured on the first row: two commas in 101,999,998 make 3. There must be at
        // least one row, and the title enters the XML unescaped.
        const int width = static_cast<int>(std::count(rows.front().begin(), rows.front().end(), ',')) + 1;
        Asset("Levels/" + std::to_string(id) + ".tmx",
              "<map><layer name=\"" + title + "\" width=\"" + std::to_string(width) + "\" height=\"" +
                  std::to_string(rows.size()) + "\"><data encoding=\"csv\">" + csv + "</data></layer></map>");
        DataManager::LoadData.LastMapId = id;
    }

    /// An empty floor of width × height cells.
    void WriteFloor(int id, int width, int height) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            row += x ? ",0" : "0";
        }
        // Both sizes must be at least 1; a height of 0 would leave WriteMap without a first row.
        WriteMap(id, std::vector<std::string>(static_cast<size_t>(height), row));
    }

    /// A working database in the data folder with the given extra statements (object rows).
    void WriteDatabase(const std::string& sql) const {
        const auto file = (dir / "data" / "Virizavo.db").string();
        // Starts from no file, since an older one would still hold the tables and rows of the
        // previous call.
        std::filesystem::remove(file);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        // Object rows refer to these names by id. 'Nowhere' has no template, which gives tests an
        // object that cannot be built. SQLite stops at the first failing statement, so later rows
        // are then not inserted.
        const std::string all = std::string(DbSchema::WORKING_TABLES) + DbSchema::WORKING_INITIAL_ROWS +
                                "INSERT INTO ObjName VALUES (1, 'Chara', 'Mika');"
                                "INSERT INTO ObjName VALUES (2, 'Prefabs/Still', 'Lamp');"
                                "INSERT INTO ObjName VALUES (3, 'Bed', 'Bed');"
                                "INSERT INTO ObjName VALUES (4, 'Nowhere', 'Ghost');" +
                                sql;
        const int rc = sqlite3_exec(db, all.c_str(), nullptr, nullptr, &error);
        // The message is copied so that SQLite's buffer can be freed and the database closed
        // before ASSERT_EQ, which on failure returns from this helper but does not stop the
        // calling test.
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }

    /// An object row: objId, mapId, posX, posY, objType, objNameId, rotate, aiType, moveX, moveY, delSection.
    static std::string ObjRow(int objId, int mapId, int x, int y, int type, int nameId, int rotate = 0,
                              int ai = 0, int mx = 0, int my = 0) {
        // Each row ends with a semicolon, so tests can join rows with +.
        return "INSERT INTO CurrentMapObj VALUES (null, " + std::to_string(objId) + ", " +
               std::to_string(mapId) + ", " + std::to_string(x) + ", " + std::to_string(y) + ", " +
               std::to_string(type) + ", " + std::to_string(nameId) + ", " + std::to_string(rotate) + ", " +
               std::to_string(ai) + ", " + std::to_string(mx) + ", " + std::to_string(my) + ", 99999);";
    }

    /// Puts the player on cell (x, y) of the current grid.
    void PlacePlayer(int x, int y, int rotate = 0) {
        playerBody->InitializeObj(Player::PLAYER_ID, {x, y}, true, "プレイヤー", 0, 1, 0, rotate, -1, -1, -1);
        playerBody->PositionReset(x, y);
    }

    /// Runs frames of 1/100 s for `seconds` of game time.
    void Run(double seconds) { engine.Run(seconds, 0.01); }

    int Cell(int x, int y) const { return map->LayerGetOnMapManager({x, y}); }
    static int Count(const std::string& name) {
        int n = 0;
        // Only these two tags are searched; an instance under another tag, such as Player, is not
        // counted.
        for (const char* tag : {"Untagged", "destroy"}) {
            for (auto* o : vz::GameObject::FindGameObjectsWithTag(tag)) {
                n += o->name() == name ? 1 : 0;
            }
        }
        return n;
    }

    // Members are destroyed in reverse order, so the engine goes before the temp folder. The raw
    // pointers below are not deleted by the fixture.
    vz::test::TempDir dir;
    vz::Engine engine;
    RecordingHost host;
    MapManager* map = nullptr;
    MapBox* box = nullptr;
    MapObject* playerBody = nullptr;
    Player* player = nullptr;
};

} // namespace maptest
