// A child process saves and loads in a loop and is killed (SIGKILL) at random moments; after every
// kill the start-up check must pass, every used slot must hold one whole save (its summary row and its
// snapshot from the same save), the current tables one whole save or load, and the preferences a
// readable record.
#include "db/DatabaseCheck.h"
#include "db/DbTestEnv.h"
#include "engine/core/Log.h"
#include "state/DBManager.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <random>
#include <thread>

using namespace dbtest;

namespace {

constexpr int OBJECTS = 80; // rows per snapshot: a save takes long enough to be hit midway
constexpr int WANTED_KILLS = 200;
constexpr auto TIME_LIMIT = std::chrono::seconds(55);

// Every object of save n stands on row n: a snapshot mixing two saves shows at once.
class SaveNumberObjects : public IMapObjectSource {
public:
    int save = 0;
    std::vector<MapObjectRecord> MapObjectsOnScreen() const override {
        std::vector<MapObjectRecord> objects;
        for (int id = 0; id < OBJECTS; ++id) {
            objects.push_back({2000 + id, id % 20, save, 0, 1, id % 4, id % 3 == 0, 99});
        }
        return objects;
    }
};

class KillDuringSaveTest : public DbTestEnv {
protected:
    // Saves into slots 0 to 6 in turn, loads the slot before, writes the play position; forever.
    [[noreturn]] void SaveAndLoadForever(int firstSave) {
        vz::Log::SetLevel(vz::Log::Level::Off);
        SaveNumberObjects objects;
        DBManager manager(&objects);
        for (int n = firstSave;; ++n) {
            const int slot = n % 7;
            objects.save = n;
            manager.WriteSaveSlotData(slot, 1, "save " + std::to_string(n), "2026/1/1 0:0", n, 1, 5, n, 109,
                                      0, 0, -1, 0, 0);
            const int previous = (slot + 6) % 7;
            if (CurrentState::SaveSlotUse[static_cast<size_t>(previous)]) {
                manager.ReadSaveSlotData(previous);
                manager.ReadAndCopySaveData(previous);
            }
            DataManager::SaveCurrentData();
        }
    }

    // What must hold after any kill; returns the number of used slots.
    int CheckEverythingWhole() {
        EXPECT_EQ(DatabaseCheck::Problem(DataDb("Virizavo.db"), DatabaseCheck::WorkingTables()), "");
        int used = 0;
        for (int slot = 0; slot < 7; ++slot) {
            const std::string where = "id = " + std::to_string(slot);
            if (Scalar(DataDb("Virizavo.db"), "SELECT useData FROM SaveSlot WHERE " + where + ";") != "1") {
                continue;
            }
            ++used;
            const std::string save =
                Scalar(DataDb("Virizavo.db"), "SELECT lastPlayerY FROM SaveSlot WHERE " + where + ";");
            const std::string table = "Slot" + std::to_string(slot) + "MapObj";
            EXPECT_EQ(Count(DataDb("Virizavo.db"), table), OBJECTS) << table;
            EXPECT_EQ(Count(DataDb("Virizavo.db"), table, "posY = " + save), OBJECTS)
                << table << " of save " << save;
            EXPECT_EQ(Scalar(DataDb("Virizavo.db"), "SELECT titleText FROM SaveSlot WHERE " + where + ";"),
                      "save " + save);
        }
        // The current tables come from one save or one load as well.
        EXPECT_EQ(Scalar(DataDb("Virizavo.db"),
                         "SELECT COUNT(DISTINCT posY) FROM CurrentMapObj WHERE objId >= 2000;"),
                  "1");
        EXPECT_EQ(Count(DataDb("Virizavo.db"), "CurrentMapObj", "objId >= 2000"), OBJECTS);
        // The preference file is a whole store: nothing is set aside as broken when it is read.
        vz::PreferenceStore reread(data / "prefs.json");
        EXPECT_TRUE(reread.HasKey("SaveData"));
        for (const auto& entry : fs::directory_iterator(data)) {
            EXPECT_EQ(entry.path().filename().string().find(".broken-"), std::string::npos) << entry.path();
        }
        return used;
    }
};

TEST_F(KillDuringSaveTest, EverySlotHoldsAWholeSaveAfterHundredsOfKills) {
    MakeWorkingAsset();
    MakeOriginAsset();
    SaveNumberObjects objects;
    DBManager manager(&objects);
    manager.WriteSaveSlotData(6, 1, "save 0", "2026/1/1 0:0", 0, 1, 5, 0, 109, 0, 0, -1, 0, 0);
    DataManager::SaveCurrentData();

    // Kill moments spread over one round of work (a save, a load, the preferences), measured here.
    const auto started = std::chrono::steady_clock::now();
    objects.save = 1;
    manager.WriteSaveSlotData(0, 1, "save 1", "2026/1/1 0:0", 1, 1, 5, 1, 109, 0, 0, -1, 0, 0);
    manager.ReadSaveSlotData(6);
    manager.ReadAndCopySaveData(6);
    DataManager::SaveCurrentData();
    const auto round =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    std::mt19937 random(20261224);
    std::uniform_int_distribution<long> delay(0, std::max<long>(1000, round.count()));

    int kills = 0;
    int midTransaction = 0;
    int nextSave = 2;
    const auto deadline = std::chrono::steady_clock::now() + TIME_LIMIT;
    while (kills < WANTED_KILLS && std::chrono::steady_clock::now() < deadline) {
        // The child starts from what is on disk, as a restarted game would.
        CurrentState::Reset();
        DBManager().LoadSaveSlotTextData();
        store = std::make_unique<vz::PreferenceStore>(data / "prefs.json");
        vz::PreferenceStore::SetInstance(store.get());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveAndLoadForever(nextSave);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";
        ++kills;
        // A journal left behind means the kill hit an open transaction.
        midTransaction += fs::exists(DataDb("Virizavo.db-journal")) ? 1 : 0;
        nextSave += 1000; // a new number range per child, so that saves of two children never look alike
        CheckEverythingWhole();
        if (HasFailure()) {
            break;
        }
    }
    EXPECT_GE(kills, WANTED_KILLS);
    // The kills must land inside saves and loads, not only between them.
    EXPECT_GE(midTransaction, kills / 10);
    std::cout << kills << " kills, " << midTransaction << " inside a transaction\n";
    EXPECT_GE(CheckEverythingWhole(), 2);
}

} // namespace
