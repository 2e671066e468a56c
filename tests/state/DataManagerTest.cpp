/*
 * Prepares an asset folder, a data folder and a preference store, runs DataManager::StartUp on
 * them, and checks the records in memory, the stored texts, the database files and the waiting
 * notice. Marker tables tell the database files apart: Shipped is in the story that comes with the
 * assets, Stale in the data folder's older story, and Progress in the player's working database.
 * StartUp does its work once per process, so a test that starts again calls ResetProcessState
 * first. Other tests call FromJson directly to see how single stored values are read.
 */
#include "state/DataManager.h"
#include "db/DbTestEnv.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/scene/Resources.h"
#include "state/ConstUtil.h"
#include "state/PlayerNotices.h"

#include <algorithm>
#include <functional>
#include <limits>

#include <numeric>

using namespace dbtest;

namespace {

class DataManagerTest : public DbTestEnv {
protected:
    // The base class goes first, because the folders and the store used here come from it. The
    // device language is pinned so that the language of a new record does not depend on the
    // machine running the test.
    void SetUp() override {
        DbTestEnv::SetUp();
        vz::DeviceInfo::SetLanguageOverride("ja_JP");
        // The shipped pristine copy, and an older copy already in the data folder.
        MakeOriginAsset("CREATE TABLE Shipped (v INTEGER);");
        // The data folder's story has Stale where the asset has Shipped, so the two files differ
        // from the start. Tests that want them equal call ShipTheDataFoldersStory.
        Sql(DataDb("OriginVirizavo.db"),
            std::string(DbSchema::ORIGIN_TABLES) + "CREATE TABLE Stale (v INTEGER);");
        MakeWorkingAsset();
        // Progress exists in the data folder's working database but not in the asset, which is how
        // WorkingTouched notices that the file was replaced.
        Sql(DataDb("Virizavo.db"),
            std::string(DbSchema::WORKING_TABLES) + "CREATE TABLE Progress (v INTEGER);");
    }
    void TearDown() override {
        vz::DeviceInfo::ClearOverrides();
        DbTestEnv::TearDown();
    }
    // Reads what was written to the store, not the record in memory. A text that is not JSON makes
    // parse throw, which fails the test.
    nlohmann::json Stored(const std::string& key) { return nlohmann::json::parse(store->GetString(key)); }
    // The data folder's story starts without a Shipped table, so finding one means that the file
    // was copied from the assets.
    bool OriginRefreshed() {
        return Count(DataDb("OriginVirizavo.db"), "sqlite_master", "name = 'Shipped'") == 1;
    }
    /// The shipped story is the one the data folder holds already: only a version upgrade replaces it.
    void ShipTheDataFoldersStory() {
        // The copy goes from the data folder to the assets, the opposite way to a refresh, and
        // makes both files the same byte for byte.
        fs::copy_file(DataDb("OriginVirizavo.db"), AssetDb("OriginVirizavo.db"), fs::copy_options::overwrite_existing);
    }
    // A working database copied afresh from the assets has no Progress table, so its absence means
    // that the player's file was replaced.
    bool WorkingTouched() { return Count(DataDb("Virizavo.db"), "sqlite_master", "name = 'Progress'") == 0; }
};

TEST_F(DataManagerTest, FirstStartWritesDefaultRecordsInStoredOrder) {
    ShipTheDataFoldersStory();
    // StartUp returns false for the first persistent object of a process and true for a second
    // one, as SecondPersistentObjectLeavesTheFirstUntouched shows.
    EXPECT_FALSE(DataManager::StartUp(false, false));
    // Comparing the whole text checks the order of the members and how 0.1 is written, not just
    // the values.
    EXPECT_EQ(
        store->GetString("SaveData"),
        R"({"SaveDataVersion":9,"LastGameSection":0,"LastGameChapter":1,"LastMapTitle":"","LastMapId":109,)"
        R"("LastGridPositionX":5,"LastGridPositionY":5,"LastRotate":0,"LastShape":0,"LastMusic":-1,)"
        R"("IsInterlude":false,"LastElevatorState":0,"PlayerWalkSpeed":0.1})");
    nlohmann::json dlc = Stored("SaveDataOnDLC");
    EXPECT_EQ(dlc["Language"], "JP");
    ASSERT_EQ(dlc["DLC1"].size(), 50u);
    EXPECT_EQ(dlc["DLC1"][1], 1);
    auto episodes = dlc["DLC1"].get<std::vector<int>>();
    // With entry 1 known to be 1, a sum of 1 over the fifty entries means that no other episode is
    // open.
    EXPECT_EQ(std::accumulate(episodes.begin(), episodes.end(), 0), 1);
    // rfind from position 0 tests only whether the text starts with this piece; the rest of the
    // long list is left out.
    EXPECT_EQ(store->GetString("SaveDataOnDLC").rfind(R"({"SaveDataVersion":1,"DLC1":[0,1,0,)", 0), 0u);
    EXPECT_FALSE(OriginRefreshed()); // a new record is current already
}

TEST_F(DataManagerTest, LanguageOfANewRecordFollowsTheDeviceOrTheChineseFlag) {
    struct Case {
        const char* device;
        bool chinese;
        const char* language;
    };
    // A Chinese device of either region gives "CH" and the others give "JP", so English falls back
    // to Japanese. The last case shows that the flag wins over a Japanese device.
    for (const Case c : {Case{"ja_JP", false, "JP"}, Case{"en_US", false, "JP"}, Case{"zh_TW", false, "CH"},
                         Case{"zh_CN", false, "CH"}, Case{"ja_JP", true, "CH"}}) {
        // Both the store and the process state are emptied; otherwise the record of the case
        // before would be kept and the device's language never asked for.
        store->DeleteAll();
        DataManager::ResetProcessState();
        ASSERT_TRUE(vz::DeviceInfo::SetLanguageOverride(c.device));
        DataManager::StartUp(false, c.chinese);
        EXPECT_EQ(DataManager::LoadDataOnDLC.Language, c.language) << c.device;
    }
}

TEST_F(DataManagerTest, StoredLanguageSurvivesADeviceSwitchButNotTheChineseFlag) {
    DataManager::StartUp(false, false);
    DataManager::ResetProcessState();
    // The record already holds "JP" from the first start. A device now set to Chinese must not
    // change it, while the flag on the third start does, and the new language is written to the
    // store.
    vz::DeviceInfo::SetLanguageOverride("zh_CN");
    DataManager::StartUp(false, false);
    EXPECT_EQ(DataManager::LoadDataOnDLC.Language, "JP");
    DataManager::ResetProcessState();
    DataManager::StartUp(false, true);
    EXPECT_EQ(Stored("SaveDataOnDLC")["Language"], "CH");
}

TEST_F(DataManagerTest, VersionEightUpgradeRefreshesOnlyThePristineCopy) {
    SaveData old;
    // One version below the current 9, so the start has to upgrade the record.
    old.SaveDataVersion = 8;
    old.LastGameSection = 14;
    old.LastMapId = 110; // a map of the scenario, so that the upgrade keeps it
    old.LastMapTitle = "灯台";
    store->SetString("SaveData", old.ToJson().dump());

    DataManager::StartUp(false, false);
    EXPECT_TRUE(OriginRefreshed());
    EXPECT_FALSE(WorkingTouched());
    // The whole record is compared, so the upgrade may raise the version number and change nothing
    // else: section, map and title stay.
    SaveData expected = old;
    expected.SaveDataVersion = 9;
    EXPECT_EQ(SaveData::FromJson(Stored("SaveData")), expected);
}

TEST_F(DataManagerTest, CurrentVersionTouchesNoDatabase) {
    ShipTheDataFoldersStory();
    // A newly made SaveData carries the current version, so nothing calls for an upgrade, and the
    // stories are equal as well.
    SaveData current;
    current.LastGameSection = 3;
    store->SetString("SaveData", current.ToJson().dump());
    DataManager::StartUp(false, false);
    EXPECT_FALSE(OriginRefreshed());
    // No half-made copy of the working database may be left beside it.
    EXPECT_FALSE(fs::exists(DataDb("Virizavo.db.copying")));
    EXPECT_EQ(DataManager::LoadData.LastGameSection, 3);
}

TEST_F(DataManagerTest, ARebuiltStoryRefreshesThePristineCopyAndTheObjectNamesButNoSave) {
    // The shipped story changed since this data folder copied it: a new object name, a changed one.
    Sql(AssetDb("Virizavo.db"), "INSERT INTO ObjName VALUES (1, 'Prefabs/Mika', 'ミカ');"
                                "INSERT INTO ObjName VALUES (2, 'Prefabs/Kai', 'カイ');");
    // The player's file has the old name for object 1 and lacks object 2. The row in Progress
    // stands for the player's own data, which must outlast the change of names.
    Sql(DataDb("Virizavo.db"), "INSERT INTO ObjName VALUES (1, 'Prefabs/Mika_old', 'ミカ');"
                               "INSERT INTO Progress VALUES (7);");
    SaveData current;
    current.LastGameSection = 3;
    store->SetString("SaveData", current.ToJson().dump());
    DataManager::StartUp(false, false);
    EXPECT_TRUE(OriginRefreshed());
    // group_concat puts the names into one string, so this shows both the corrected name of object
    // 1 and the added object 2.
    EXPECT_EQ(Scalar(DataDb("Virizavo.db"), "SELECT group_concat(fileName) FROM ObjName ORDER BY objNameId;"),
              "Prefabs/Mika,Prefabs/Kai");
    EXPECT_EQ(Scalar(DataDb("Virizavo.db"), "SELECT v FROM Progress;"), "7"); // the player's data stays
    EXPECT_EQ(DataManager::LoadData.LastGameSection, 3);

    // The next start finds the copies equal and touches nothing.
    Sql(DataDb("Virizavo.db"), "UPDATE ObjName SET chrName = 'kept' WHERE objNameId = 1;");
    // The name 'kept' differs from the one in the assets, so if the second start wrote the names
    // again it would be lost.
    DataManager::ResetProcessState();
    DataManager::StartUp(false, false);
    EXPECT_EQ(Scalar(DataDb("Virizavo.db"), "SELECT chrName FROM ObjName WHERE objNameId = 1;"), "kept");
}

TEST_F(DataManagerTest, InitializeGameDataResetsRecordsAndRefreshesEveryTime) {
    SaveData played;
    played.LastGameSection = 20;
    store->SetString("SaveData", played.ToJson().dump());
    // The first argument asks for a new game: the stored section 20 is dropped and the record
    // becomes the default one.
    DataManager::StartUp(true, false);
    EXPECT_EQ(DataManager::LoadData, SaveData{});
    EXPECT_TRUE(OriginRefreshed());

    // The first refresh already brought Shipped in. Dropping it makes a second refresh visible,
    // since the table can only return by another copy.
    Sql(DataDb("OriginVirizavo.db"), "DROP TABLE Shipped;");
    DataManager::ResetProcessState();
    DataManager::StartUp(true, false);
    EXPECT_TRUE(OriginRefreshed());
    // Even a reset of the records leaves the working database alone at start-up.
    EXPECT_FALSE(WorkingTouched());
}

TEST_F(DataManagerTest, SecondPersistentObjectLeavesTheFirstUntouched) {
    DataManager::StartUp(false, false);
    // Memory and store now differ on purpose: had the second call loaded or saved the record, one
    // of the checks below would fail.
    DataManager::LoadData.LastMapId = 301; // changed in play, not yet written
    std::string storedBefore = store->GetString("SaveData");

    // No ResetProcessState comes before this call, so it acts as a second object in the same
    // process. Both arguments are true, which on a first start would reset the record and switch
    // to Chinese; here neither happens.
    EXPECT_TRUE(DataManager::StartUp(true, true));
    EXPECT_EQ(DataManager::LoadData.LastMapId, 301);
    EXPECT_EQ(DataManager::LoadDataOnDLC.Language, "JP");
    EXPECT_EQ(store->GetString("SaveData"), storedBefore);
}

TEST_F(DataManagerTest, BrokenStoredTextFallsBackToADefaultRecord) {
    // The two texts break in different ways: the first ends too early to be JSON, the second is
    // valid JSON but a list instead of an object.
    store->SetString("SaveData", "{\"LastMapId\": 2");
    store->SetString("SaveDataOnDLC", "[1, 2]");
    vz::Log::Capture capture;
    DataManager::StartUp(false, false);
    EXPECT_TRUE(capture.Contains({"SaveData", "not a JSON object"}));
    EXPECT_EQ(DataManager::LoadData, SaveData{});
    EXPECT_EQ(DataManager::LoadDataOnDLC.Language, "JP");
    // The default record is also written back, so the broken text does not remain in the store.
    EXPECT_EQ(Stored("SaveData")["LastMapId"], 109);
}

TEST_F(DataManagerTest, ReadingKeepsDefaultsForMissingOrMistypedMembersAndIgnoresUnknownOnes) {
    // LastMusic has the wrong type and keeps -1, LastGridPositionX is missing and keeps 5, and the
    // unknown Extra is passed over. One bad member does not spoil the good ones beside it.
    auto d = SaveData::FromJson(nlohmann::json::parse(
        R"({"LastMapId": 5, "LastMusic": "loud", "Extra": 1, "PlayerWalkSpeed": 0.25, "IsInterlude": true})"));
    EXPECT_EQ(d.LastMapId, 5);
    EXPECT_EQ(d.LastMusic, -1);
    EXPECT_FLOAT_EQ(d.PlayerWalkSpeed, 0.25f);
    EXPECT_TRUE(d.IsInterlude);
    EXPECT_EQ(d.LastGridPositionX, 5);

    // The stored list has three entries where the record has fifty; those present are read into
    // their places.
    auto e = SaveDataOnDLC::FromJson(nlohmann::json::parse(R"({"DLC1": [0, 2, 1], "Language": "CH"})"));
    EXPECT_EQ(e.DLC1[1], 2);
    EXPECT_EQ(e.DLC1[2], 1);
    EXPECT_EQ(e.Language, "CH");

    SaveDataOnDLC full;
    full.DLC1[30] = 2;
    full.ChackEncyclopedia = true;
    // Going through text and back must give an equal record, including an episode far down the
    // list and a flag that is not at its default.
    EXPECT_EQ(SaveDataOnDLC::FromJson(nlohmann::json::parse(full.ToJson().dump())), full);
}

TEST_F(DataManagerTest, StoredNumbersOutsideTheirMembersRangeTakeTheDefault) {
    struct Case {
        const char* member;
        const char* stored;
        // A pointer to member lets one loop read a different field of the record for each case.
        int SaveData::*field;
        int read; // the stored value, or the default when it is refused
    };
    // The smallest int serves as the mark because no case expects it as a result: where it is
    // stored, in the first case, the default 109 is expected.
    const int keep = std::numeric_limits<int>::min(); // marks a value that must be read as stored
    // The values cover numbers too large for an int, fractions, and values outside a member's own
    // range. "110.0" is refused although it is whole, because it is stored as a floating-point
    // number, and true is not taken for 1. The pairs 3 and 4 for LastRotate show both sides of its
    // upper limit.
    const Case cases[] = {
        {"LastMapId", "-2147483648", &SaveData::LastMapId, 109},
        {"LastMapId", "3000000000.0", &SaveData::LastMapId, 109},
        {"LastMapId", "3000000000", &SaveData::LastMapId, 109},
        {"LastMapId", "1e30", &SaveData::LastMapId, 109},
        {"LastMapId", "110.5", &SaveData::LastMapId, 109},
        {"LastMapId", "110.0", &SaveData::LastMapId, 109},
        {"LastMapId", "18446744073709551615", &SaveData::LastMapId, 109},
        {"LastMapId", "203", &SaveData::LastMapId, keep},
        {"LastGameSection", "-1", &SaveData::LastGameSection, 0},
        {"LastGameSection", "2147483647", &SaveData::LastGameSection, keep},
        {"LastRotate", "4", &SaveData::LastRotate, 0},
        {"LastRotate", "3", &SaveData::LastRotate, keep},
        {"LastMusic", "-2", &SaveData::LastMusic, -1},
        {"LastElevatorState", "5", &SaveData::LastElevatorState, 0},
        {"LastGridPositionX", "-1", &SaveData::LastGridPositionX, 5},
        {"LastGridPositionY", "true", &SaveData::LastGridPositionY, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " = " + c.stored);
        vz::Log::Capture capture;
        const auto d = SaveData::FromJson(
            nlohmann::json::parse("{\"" + std::string(c.member) + "\": " + c.stored + "}"));
        // stoi runs only for cases read as stored, so the texts that do not fit an int never reach
        // it and cannot make it throw.
        EXPECT_EQ(d.*c.field, c.read == keep ? std::stoi(c.stored) : c.read);
        // A refused value must be logged under its member's name, and an accepted one must not be.
        EXPECT_EQ(capture.Contains({c.member, "not a valid value"}), c.read != keep);
    }
    // A walking speed that is huge, negative, zero or next to nothing goes back to 0.1.
    for (const char* speed : {"1e30", "-0.1", "0", "1e-30"}) {
        EXPECT_FLOAT_EQ(
            SaveData::FromJson(nlohmann::json::parse(std::string(R"({"PlayerWalkSpeed": )") + speed + "}"))
                .PlayerWalkSpeed,
            0.1f)
            << speed;
    }
    // An episode state out of range becomes the nearest one; the other entries stay.
    auto e = SaveDataOnDLC::FromJson(nlohmann::json::parse(R"({"DLC1": [0, 1, 3], "Language": "EN"})"));
    // Built from the default record, so this also expects the unknown language "EN" to become the
    // default one. Of the episodes, the 3 comes down to 2, while 0 and 1 are what the default
    // holds anyway.
    SaveDataOnDLC repaired;
    repaired.DLC1[2] = 2;
    EXPECT_EQ(e, repaired);
}

TEST_F(DataManagerTest, APlayPositionOnAMapThatDoesNotExistResumesOnTheDefaultMap) {
    // Whether a map exists is looked up under the resource root, so the root is moved to the
    // test's own assets, where just the maps 109 and 203 are laid down.
    vz::Resources::SetRoot(assets);
    fs::create_directories(assets / "Levels");
    for (const char* map : {"109", "203"}) {
        std::ofstream(assets / "Levels" / (std::string(map) + ".tmx")) << "<map/>";
    }
    // Map 203 has a file and stays; 555 has none and becomes 109. The grid position 7 is kept in
    // both cases, so only the map is replaced.
    for (const auto& [stored, expected] : {std::pair{203, 203}, std::pair{555, 109}}) {
        SaveData position;
        position.LastMapId = stored;
        position.LastGridPositionX = 7;
        store->SetString("SaveData", position.ToJson().dump());
        DataManager::ResetProcessState();
        DataManager::StartUp(false, false);
        EXPECT_EQ(DataManager::LoadData.LastMapId, expected);
        EXPECT_EQ(DataManager::LoadData.LastGridPositionX, 7);
        EXPECT_EQ(Stored("SaveData")["LastMapId"], expected);
    }
    // The root belongs to the whole process and must not go on pointing into this test's folder.
    vz::Resources::SetRoot("assets");
}

TEST_F(DataManagerTest, ADamagedWorkingDatabaseIsKeptAsideReplacedAndToldOnce) {
    const std::string garbage = "this was never a database, but it might be the player's";
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    // The damage goes from the plain to the subtle: a file that is no database, one cut in half,
    // and two that SQLite opens without complaint but whose tables or columns are not those the
    // game needs.
    const Case cases[] = {
        {"not a database", [&] { std::ofstream(DataDb("Virizavo.db"), std::ios::trunc) << garbage; }},
        {"truncated",
         [&] {
             // 30000 random bytes become 60000 hex digits, which spread over many pages, so
             // halving the file surely cuts off pages the database still refers to.
             Sql(DataDb("Virizavo.db"),
                 "CREATE TABLE Big (v TEXT); INSERT INTO Big VALUES (hex(randomblob(30000)));");
             fs::resize_file(DataDb("Virizavo.db"), fs::file_size(DataDb("Virizavo.db")) / 2);
         }},
        {"missing tables", [&] { Sql(DataDb("Virizavo.db"), "DROP TABLE SaveSlot;"); }},
        {"a table without the columns the game reads",
         [&] {
             Sql(DataDb("Virizavo.db"), "DROP TABLE CurrentEvent; CREATE TABLE CurrentEvent (id INTEGER "
                                        "PRIMARY KEY, eventId INTEGER);");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a whole working database, so the damage of the case before plays
        // no part.
        fs::remove(DataDb("Virizavo.db"));
        Sql(DataDb("Virizavo.db"),
            std::string(DbSchema::WORKING_TABLES) + "CREATE TABLE Progress (v INTEGER);");
        c.damage();
        // Taken before the start, because afterwards the damaged file has another name and a fresh
        // one stands in its place.
        const auto damagedBytes = fs::file_size(DataDb("Virizavo.db"));
        SaveData played;
        // Section 12 belongs to the lost tables. It must go back to the default together with
        // them, or the position would not fit the fresh database.
        played.LastGameSection = 12;
        store->SetString("SaveData", played.ToJson().dump());
        DataManager::ResetProcessState();
        vz::Log::Capture capture;

        DataManager::StartUp(false, false);
        EXPECT_TRUE(capture.Contains({"Virizavo.db", "damaged", ".broken-"}));
        // A fresh copy from the assets, the damaged one beside it byte for byte, and a position that
        // fits the fresh copy.
        EXPECT_EQ(Count(DataDb("Virizavo.db"), "SaveSlot"), 8);
        // The search goes by the start of the name, because what follows ".broken-" differs from
        // copy to copy. Copies from earlier cases are found too, so it is enough that one of them
        // has the damaged file's size.
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(data)) {
            if (entry.path().filename().string().rfind("Virizavo.db.broken-", 0) == 0) {
                kept.push_back(entry.path());
            }
        }
        ASSERT_FALSE(kept.empty());
        EXPECT_TRUE(std::any_of(kept.begin(), kept.end(),
                                [&](const fs::path& p) { return fs::file_size(p) == damagedBytes; }));
        EXPECT_EQ(DataManager::LoadData, SaveData{});
        EXPECT_EQ(PlayerNotices::Waiting(), PlayerNotices::eKind::DatabaseRepaired);
    }
    // Four damaged copies, four kept files: none replaced another.
    int keptCount = 0;
    for (const auto& entry : fs::directory_iterator(data)) {
        // The comparison adds 1 for each file whose name starts this way and 0 for the others.
        keptCount += entry.path().filename().string().rfind("Virizavo.db.broken-", 0) == 0;
    }
    EXPECT_EQ(keptCount, 4);

    // A sound copy is left alone, and nothing is told.
    DataManager::ResetProcessState();
    // The last case left a fresh copy without Progress, so the marker is put in again to show
    // whether the next start replaces the file.
    Sql(DataDb("Virizavo.db"), "CREATE TABLE Progress (v INTEGER);");
    DataManager::StartUp(false, false);
    EXPECT_TRUE(WorkingTouched() == false);
    EXPECT_EQ(PlayerNotices::Waiting(), std::nullopt);
}

TEST_F(DataManagerTest, AWorkingDatabaseAnotherProgramHoldsIsWaitedForAndNeverRepaired) {
    // Section 12 is stored so that a wrong repair would show: it would reset the position to the
    // default.
    SaveData played;
    played.LastGameSection = 12;
    store->SetString("SaveData", played.ToJson().dump());
    // Another program in the middle of a write: its lock taken, its journal beside the file.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DataDb("Virizavo.db").c_str(), &other), SQLITE_OK);
    // With a cache of one page, SQLite has to write changed pages into the file before the commit.
    // That takes the exclusive lock and leaves a journal on disk, so a start meanwhile can neither
    // read the file nor take the journal for rubbish.
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA cache_size = 1; BEGIN IMMEDIATE; CREATE TABLE Theirs (v TEXT);"
                           "INSERT INTO Theirs VALUES (hex(randomblob(20000)));",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_TRUE(fs::exists(DataDb("Virizavo.db-journal")));
    vz::Log::Capture capture;

    DataManager::StartUp(false, false);
    EXPECT_TRUE(capture.Contains({"Virizavo.db", "another program holds it"}));
    // A locked file cannot be read, much like a damaged one, so the two must be told apart: the
    // start logs who is in the way and neither moves the file nor resets the position.
    EXPECT_FALSE(capture.Contains({"damaged"}));
    EXPECT_EQ(DataManager::LoadData.LastGameSection, 12);
    EXPECT_EQ(PlayerNotices::Waiting(), std::nullopt);
    for (const auto& entry : fs::directory_iterator(data)) {
        EXPECT_EQ(entry.path().filename().string().find(".broken-"), std::string::npos) << entry.path();
    }
    // The other program finishes its work on the file it had.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // The commit reached the file that still bears the name, so it was not swapped under the other
    // program. The Progress table below shows that the player's data is there too.
    EXPECT_EQ(Count(DataDb("Virizavo.db"), "Theirs"), 1);
    EXPECT_EQ(Count(DataDb("Virizavo.db"), "sqlite_master", "name = 'Progress'"), 1);
}

TEST_F(DataManagerTest, APositionTheTablesCommittedAfterThePreferenceFileWasWrittenWins) {
    // The preference file at stamp 3 (section 1); the database committed stamps 3 or 4 with section 2.
    SaveData stored;
    stored.LastGameSection = 1;
    stored.LastGridPositionX = 7; // walked on after the commit
    SaveData committed;
    committed.LastGameSection = 2;
    // With equal stamps the preference file wins, because it may hold steps taken since the
    // commit, here the grid position 7. With stamp 4 against 3 the tables are newer and their
    // section 2 wins.
    for (int tablesStamp : {3, 4}) {
        SCOPED_TRACE(tablesStamp);
        DataManager::ResetProcessState();
        // Record and stamp are written in one call, since the stamp says which commit this record
        // belongs to.
        store->SetStrings({{"SaveData", stored.ToJson().dump()}, {"SaveDataStamp", "3"}});
        Sql(DataDb("Virizavo.db"),
            "DROP TABLE IF EXISTS PlayPosition; CREATE TABLE PlayPosition (id INTEGER "
            "PRIMARY KEY, stamp INTEGER, record TEXT); INSERT INTO PlayPosition VALUES (0, " +
                std::to_string(tablesStamp) + ", '" + committed.ToJson().dump() + "');");
        DataManager::StartUp(false, false);
        const SaveData& expected = tablesStamp == 4 ? committed : stored;
        EXPECT_EQ(DataManager::LoadData, expected);
        // Whichever side wins, the store ends up with the same record as memory and with the
        // tables' stamp, so the next start finds both sides level.
        EXPECT_EQ(Stored("SaveData")["LastGameSection"], expected.LastGameSection);
        EXPECT_EQ(store->GetString("SaveDataStamp"), std::to_string(tablesStamp));
    }
}

TEST_F(DataManagerTest, AMissingWorkingDatabaseBesideAStoredPositionStartsOverAndTellsThePlayer) {
    // A first start makes the database at once and tells nothing.
    fs::remove(DataDb("Virizavo.db"));
    DataManager::StartUp(false, false);
    EXPECT_TRUE(fs::exists(DataDb("Virizavo.db")));
    EXPECT_EQ(PlayerNotices::Waiting(), std::nullopt);

    // Now there is a position from play, so a missing database means that something was lost,
    // unlike on the first start above.
    SaveData played;
    played.LastGameSection = 12;
    played.LastMapId = 110;
    store->SetString("SaveData", played.ToJson().dump());
    fs::remove(DataDb("Virizavo.db"));
    DataManager::ResetProcessState();
    vz::Log::Capture capture;
    DataManager::StartUp(false, false);
    EXPECT_TRUE(capture.Contains({"Virizavo.db", "missing"}));
    // The stored section and map belonged to the lost tables, so the position starts over in
    // memory and in the store, and the new database has its eight save slots.
    EXPECT_EQ(DataManager::LoadData, SaveData{});
    EXPECT_EQ(Stored("SaveData")["LastGameSection"], 0);
    EXPECT_EQ(Count(DataDb("Virizavo.db"), "SaveSlot"), 8);
    EXPECT_EQ(PlayerNotices::Waiting(), PlayerNotices::eKind::DatabaseMissing);
}

TEST_F(DataManagerTest, ADamagedPristineCopyIsReplacedWithoutBotheringThePlayer) {
    // The pristine copy can be made again from the assets and holds nothing of the player's, so it
    // is replaced without a notice.
    std::ofstream(DataDb("OriginVirizavo.db"), std::ios::trunc) << "garbage";
    DataManager::StartUp(false, false);
    EXPECT_TRUE(OriginRefreshed());
    EXPECT_EQ(PlayerNotices::Waiting(), std::nullopt);
}

TEST_F(DataManagerTest, ProductConfigurationFillsTheProductConstants) {
    // The first half reads a file written here, which shows that the values come from the file and
    // not from built-in defaults.
    std::ofstream(root / "product.json")
        << R"({"appTitle": "Virizavo Test", "productMail": "mailto:a@example.com"})";
    auto config = ConstUtil::Game::LoadProductConfig(root / "product.json");
    EXPECT_EQ(config.appTitle, "Virizavo Test");
    EXPECT_EQ(config.productMail, "mailto:a@example.com");

    // The second half reads the configuration in the source tree, so a missing or emptied entry
    // there fails this test.
    auto shipped = ConstUtil::Game::LoadProductConfig(fs::path(VZ_SOURCE_DIR) / "assets/config/product.json");
    EXPECT_EQ(shipped.appTitle, "Virizavo");
    EXPECT_EQ(shipped.productMail.rfind("mailto:", 0), 0u);
    EXPECT_FALSE(shipped.appArdMarketUrl.empty());
}

} // namespace
