// Save, slot load and section install on a working copy of play size, in a data folder under /tmp.
#include "db/DbSchema.h"
#include "db/SqliteDatabase.h"
#include "engine/platform/Paths.h"
#include "state/CurrentState.h"
#include "state/DBManager.h"
#include "state/DataManager.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Runs a whole script of semicolon-separated statements over a connection of its own. The
// connection is closed before returning, so the file is complete by the time anything else opens
// it.
void Exec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Stands in for a live map: it hands out a fixed list, returned by value, so a caller gets a copy
// and cannot disturb the list shared by later runs.
class ObjectsOnScreen : public IMapObjectSource {
public:
    std::vector<MapObjectRecord> objects;
    std::vector<MapObjectRecord> MapObjectsOnScreen() const override { return objects; }
};

// 2,000 current event rows, 300 current objects (all on screen), and a section of 200 events and 50 objects.
struct PlaySizedData {
    // The process id in the name keeps two runs at the same time from deleting each other's
    // folder.
    fs::path root = fs::temp_directory_path() / ("vz-db-bench-" + std::to_string(::getpid()));
    ObjectsOnScreen screen;

    PlaySizedData() {
        fs::remove_all(root);
        fs::create_directories(root / "assets");
        fs::create_directories(root / "data");
        vz::Paths::SetAssetDir(root / "assets");
        vz::Paths::SetDataDir(root / "data");

        std::string working =
            std::string(DbSchema::WORKING_TABLES) + DbSchema::WORKING_INITIAL_ROWS + "BEGIN;";
        // BEGIN and COMMIT around the inserts make one transaction of them; otherwise SQLite would
        // commit each row separately and the set-up would be slow.
        for (int i = 0; i < 2000; ++i) {
            // Ten rows share each number: i = 1234 gives 1001 + 123 = 1124 and row 4.
            working +=
                fmt::format("INSERT INTO CurrentEvent VALUES (null, {}, 0, {}, 0, 'ミカ:0:0:0:0.05:0', "
                            "'階段は部屋の奥よ。//足元に気をつけて。');",
                            1001 + i / 10, i % 10);
        }
        for (int i = 0; i < 300; ++i) {
            working += fmt::format(
                "INSERT INTO CurrentMapObj VALUES (null, {}, 109, {}, {}, 0, 1, 2, 0, 0, 0, 999);", 2001 + i,
                i % 20, i / 20);
            // The third value is one above the i / 20 stored in the table, so screen and database
            // disagree for each object: for i = 45 the row holds 2 and this record 3.
            screen.objects.push_back({2001 + i, i % 20, i / 20 + 1, 0, 1, 2, i % 2 == 0, 999});
        }
        Exec(root / "assets" / "Virizavo.db", working + "COMMIT;");

        std::string origin = std::string(DbSchema::ORIGIN_TABLES) + "BEGIN;";
        // The 200 rows cover the numbers 1001 to 1020, ten rows each. The leading 5 must match
        // LastGameSection below.
        for (int i = 0; i < 200; ++i) {
            origin +=
                fmt::format("INSERT INTO EventFlow VALUES (5, {}, 0, {}, 0, 'ミカ:0:0:0:0.05:0', 'やあ', "
                            "'米卡:0:0:0:0.05:0', '你好');",
                            1001 + i / 10, i % 10);
        }
        // The numbers 2001 to 2050 also occur among the 300 rows of CurrentMapObj.
        for (int i = 0; i < 50; ++i) {
            origin += fmt::format("INSERT INTO MapObjFlow VALUES (5, {}, 109, 1, 1, 0, 1, 6, 0, 0, 0, 999);",
                                  2001 + i);
        }
        Exec(root / "assets" / "OriginVirizavo.db", origin + "COMMIT;");
        DataManager::LoadData.LastMapId = 109;
        DataManager::LoadData.LastGameSection = 5;
    }
    ~PlaySizedData() { fs::remove_all(root); }
};

// Built on the first call and shared by the benchmarks after that; its destructor deletes the
// folder at normal exit.
PlaySizedData& Data() {
    static PlaySizedData data;
    return data;
}

// Data() is evaluated before the DBManager constructor runs, so the folders, databases and paths
// are in place by then.
void BM_WriteSaveSlot(benchmark::State& state) {
    DBManager manager(&Data().screen);
    for (auto _ : state) {
        manager.WriteSaveSlotData(3, 1, "第2章 灯台", "2024/05/01 10:00", 5, 2, 4, 4, 109, 1, 0, 6, 0, 0);
    }
}
BENCHMARK(BM_WriteSaveSlot)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Slot 4 is written once before the loop, so the reads have something to find and the write is not
// timed.
void BM_ReadAndCopySaveData(benchmark::State& state) {
    DBManager manager(&Data().screen);
    manager.WriteSaveSlotData(4, 1, "第2章 灯台", "2024/05/01 10:00", 5, 2, 4, 4, 109, 1, 0, 6, 0, 0);
    for (auto _ : state) {
        manager.ReadAndCopySaveData(4);
        manager.ReadSaveSlotData(4);
    }
}
BENCHMARK(BM_ReadAndCopySaveData)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_InstallSection(benchmark::State& state) {
    DBManager manager;
    for (auto _ : state) {
        manager.InstallSectionEventRows(0);
        manager.InstallSectionMapObjRows();
    }
}
BENCHMARK(BM_InstallSection)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
