// Loading the events of a busy map, and running a long event of instant commands.
#include "db/DbSchema.h"
#include "db/SqliteDatabase.h"
#include "engine/platform/Paths.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "events/EventComponents.h"
#include "events/EventLoader.h"
#include "events/EventManager.h"
#include "map/MapComponents.h"
#include "map/MapManager.h"
#include "objects/MapObject.h"
#include "objects/ObjectComponents.h"
#include "objects/Player.h"
#include "state/DataManager.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace {

constexpr int MAP_ID = 109;
constexpr int OBJECTS = 50;
// With 50 objects this makes 1,500 rows for the load benchmark.
constexpr int ROWS_PER_OBJECT = 30;
constexpr int INSTANT_COMMANDS = 1000;
/// The long event belongs to no object, so loading the map leaves it out.
constexpr int LONG_EVENT = 9999;

// Runs a script and throws if SQLite reports an error, so a broken set-up stops the benchmark
// instead of timing an empty database. The message is copied before sqlite3_free releases it, and
// the connection is closed before the throw.
void Sql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        throw std::runtime_error(message);
    }
}

// A 20 × 20 floor with 50 objects, each with an event of 30 rows mixing the common commands, and an
// event of 1,000 instant commands kept apart from them.
class BenchWorld {
public:
    // The order matters: component types are registered before a prefab is instantiated, folders
    // and paths are set before files are looked up, and both databases are written before the map
    // manager is initialised.
    BenchWorld() {
        RegisterMapComponents();
        RegisterObjectComponents();
        RegisterEventComponents();
        vz::Paths::SetAssetDir(dir / "assets");
        vz::Paths::SetDataDir(dir / "data");
        std::filesystem::create_directories(dir / "data");
        vz::Resources::SetRoot(dir / "assets");
        // Each world has a temporary folder of its own, so anything cached from an earlier world
        // in the same process must go.
        vz::Resources::ClearCache();
        // LoadData is static and outlives a world; resetting it stops one benchmark's state from
        // reaching the next.
        DataManager::LoadData = SaveData{};
        DataManager::LoadData.LastMapId = MAP_ID;
        dir.Write("assets/Prefabs/Still.json", R"({"name": "Still", "components": [{"type": "MapObject"}]})");
        std::string csv;
        for (int y = 0; y < 20; ++y) {
            csv += "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n";
        }
        // The file name repeats the value of MAP_ID, so the two must change together.
        dir.Write("assets/Levels/109.tmx", "<map><layer name=\"Bench\" width=\"20\" height=\"20\"><data "
                                           "encoding=\"csv\">\n" +
                                               csv + "</data></layer></map>");

        // The script ends with BEGIN, which the COMMIT added below closes, so the bulk inserts
        // share one transaction.
        std::string sql = std::string(DbSchema::WORKING_TABLES) + DbSchema::WORKING_INITIAL_ROWS +
                          "INSERT INTO ObjName VALUES (2, 'Prefabs/Still', 'Lamp');BEGIN;";
        // Pairs of command number and argument text. An object's 30 rows go through the eight
        // pairs three times and then take the first six again; row 29 uses pair 29 % 8 = 5.
        static constexpr const char* COMMANDS[][2] = {
            {"0", "Mika:0:1:0:0.05:0"}, {"2", "1001:3:4:0.1"}, {"9", "1001:2"},  {"12", "0.5"},
            {"10", "1001:3:1.5"},       {"29", "3:4:0"},       {"6", "4:5:1.0"}, {"31", "2"},
        };
        // For i = 45 the object is 1046 and its two position values are 45 % 20 = 5 and 45 / 20 +
        // 5 = 7.
        for (int i = 0; i < OBJECTS; ++i) {
            const int id = 1001 + i;
            sql += fmt::format(
                "INSERT INTO CurrentMapObj VALUES (null, {}, {}, {}, {}, 1, 2, 0, 0, 0, 0, 99999);", id,
                MAP_ID, i % 20, i / 20 + 5);
            for (int order = 0; order < ROWS_PER_OBJECT; ++order) {
                const auto& c = COMMANDS[order % 8];
                sql += fmt::format(
                    "INSERT INTO CurrentEvent VALUES (null, {}, 0, {}, {}, '{}', 'page one//page two');", id,
                    order, c[0], c[1]);
            }
        }
        // Four pairs in turn, so each is used 250 times in the 1,000 rows.
        static constexpr const char* INSTANT[][2] = {
            {"31", "1"}, {"9", "1000:2"}, {"29", "0:0:0"}, {"20", "1:1"}};
        for (int order = 0; order < INSTANT_COMMANDS; ++order) {
            const auto& c = INSTANT[order % 4];
            sql += fmt::format("INSERT INTO CurrentEvent VALUES (null, {}, 0, {}, {}, '{}', '');", LONG_EVENT,
                               order, c[0], c[1]);
        }
        Sql(dir / "data" / "Virizavo.db", sql + "COMMIT;");
        // The origin database gets its tables but no rows.
        Sql(dir / "data" / "OriginVirizavo.db", DbSchema::ORIGIN_TABLES);

        vz::GameObject* mapObject = vz::GameObject::Create("Map");
        map = mapObject->AddComponent<MapManager>();
        // The player is made from the same prefab as the map's objects, which gives it a
        // MapObject. The Player component is then linked to that body by hand, before the map
        // manager is initialised.
        vz::GameObject* playerObject = vz::Resources::Instantiate("Prefabs/Still");
        playerObject->SetTag("Player");
        auto* body = playerObject->GetComponent<MapObject>();
        auto* player = playerObject->AddComponent<Player>();
        player->mapObject = body;
        events = vz::GameObject::Create("EventSystem")->AddComponent<EventManager>();
        map->InitializeMapManager();
        body->InitializeObj(Player::PLAYER_ID, {1, 1}, true, "プレイヤー", 0, 1, 0, 0, -1, -1, -1);
        body->PositionReset(1, 1);
    }

    // The folder is declared before the engine, so it is created first and removed last. The
    // engine in turn exists before the constructor body creates any game object.
    vz::test::TempDir dir;
    vz::Engine engine;
    MapManager* map = nullptr;
    EventManager* events = nullptr;
};

// The size check guards against timing a map whose objects failed to appear. Each pass initialises
// the event manager again before loading, so the time covers both calls.
void BM_LoadEventsOfBusyMap(benchmark::State& state) {
    BenchWorld world;
    if (world.map->objDic.size() != OBJECTS) {
        state.SkipWithError("the map's objects were not created");
        return;
    }
    for (auto _ : state) {
        world.events->InitializeEventManager();
        EventLoader::UpdateDBEvent(*world.events);
        benchmark::DoNotOptimize(world.events->eventDic.size());
    }
    state.counters["events"] = static_cast<double>(world.events->eventDic.size());
}
BENCHMARK(BM_LoadEventsOfBusyMap)->Unit(benchmark::kMillisecond);

// Loads the long event explicitly by its number. The database can only be opened after BenchWorld,
// whose constructor sets the data folder and writes the file.
void BM_RunThousandInstantCommands(benchmark::State& state) {
    BenchWorld world;
    SqliteDatabase db("Virizavo.db");
    EventLoader::SetEventToEventManager(*world.events, db, LONG_EVENT);
    if (!world.events->eventDic.contains(LONG_EVENT)) {
        state.SkipWithError("the long event was not loaded");
        return;
    }
    for (auto _ : state) {
        world.events->ExecuteNewEventNode(LONG_EVENT);
        // A run counts only if the whole event finished inside the call. Were it still waiting,
        // the time would cover just part of the commands and the next pass would start on a busy
        // manager.
        if (world.events->state != EventManager::eStatus::Idle) {
            state.SkipWithError("the event did not end within the call");
            return;
        }
    }
    // Counts commands rather than events, so the reported rate is commands per second.
    state.SetItemsProcessed(state.iterations() * INSTANT_COMMANDS);
}
BENCHMARK(BM_RunThousandInstantCommands)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
