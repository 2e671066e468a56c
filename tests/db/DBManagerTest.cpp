/*
 * Runs DBManager against real SQLite files: saving and loading slots, game state flags, and
 * installing a section's event and object rows. The fixture prepares asset databases; the first
 * open turns the asset into a working copy, which the tests then inspect or damage with direct
 * SQL. A save updates the slot's summary and the current object rows and snapshots both current
 * tables under the slot's name, and a load copies them back. Many tests break an operation midway
 * and check that neither the tables nor the static CurrentState and DataManager values have moved.
 */
#include "state/DBManager.h"
#include "db/DbTestEnv.h"
#include "db/SqliteDatabase.h"
#include "db/SqliteException.h"
#include "db/StorageFailure.h"
#include "engine/core/Log.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using namespace dbtest;

namespace {

// Stands in for the running map, so a test decides which objects a save finds on screen.
class FixedObjects : public IMapObjectSource {
public:
    // In each record the first three values are object id, x and y; the sixth is the facing and
    // the seventh tells whether the object carries an event. A save combines those two in the
    // rotate column.
    std::vector<MapObjectRecord> objects;
    std::vector<MapObjectRecord> MapObjectsOnScreen() const override { return objects; }
};

class DBManagerTest : public DbTestEnv {
protected:
    // The base SetUp must come first. LastMapId matches the map of object 1001, while 1003 stands
    // on map 110 and is never in the source unless a test adds it.
    void SetUp() override {
        DbTestEnv::SetUp();
        // Two current events and two objects, as a section install would leave them.
        MakeWorkingAsset(
            "INSERT INTO CurrentEvent VALUES (null, 1001, 0, 0, 0, 'ミカ:0:0:0:0:0', 'おはよう');"
            "INSERT INTO CurrentEvent VALUES (null, -109, 0, 0, 12, '1.0', '');"
            "INSERT INTO CurrentMapObj VALUES (null, 1001, 109, 3, 4, 0, 1, 6, 1, 2, 2, 99);"
            "INSERT INTO CurrentMapObj VALUES (null, 1003, 110, 7, 2, 1, 3, 0, 0, 0, 0, 99);");
        MakeOriginAsset();
        DataManager::LoadData.LastMapId = 109;
        manager.SetMapObjectSource(&source);
    }

    fs::path Working() const { return DataDb("Virizavo.db"); }

    void Save(int slot, const std::string& title) {
        // After the date come section 3, chapter 2, position (5, 9), map 109 and facing 1; the
        // last three values are music 6, interlude 0 and elevator state 2. The load test reads
        // these same numbers back.
        manager.WriteSaveSlotData(slot, 1, title, "2024/05/01 10:00", 3, 2, 5, 9, 109, 1, 0, 6, 0, 2);
    }

    FixedObjects source;
    DBManager manager;
};

TEST_F(DBManagerTest, SaveWritesSummaryObjectsAndOneSnapshotPair) {
    // Moved by an event to (5, 9), facing 1, carrying an event; its automatic movement is not kept.
    source.objects = {{1001, 5, 9, 0, 1, 1, true, 99}};
    Save(2, "第1章 灯台");
    Save(2, "第2章 灯台");

    // Saving twice into slot 2 must leave one pair, Slot2Event and Slot2MapObj. The pattern does
    // not match SaveSlot, whose name begins differently.
    EXPECT_EQ(Count(Working(), "sqlite_master", "type='table' AND name LIKE 'Slot%'"), 2);
    EXPECT_EQ(Scalar(Working(), "SELECT titleText FROM SaveSlot WHERE id = 2;"), "第2章 灯台");
    EXPECT_EQ(Scalar(Working(),
                     "SELECT lastPlayerY || ',' || lastMusic || ',' || lastElevatorState FROM SaveSlot "
                     "WHERE id = 2;"),
              "9,6,2");
    EXPECT_EQ(Count(Working(), "CurrentMapObj", "objId = 1001"), 1);
    // Rotate is 5 because facing 1 gets 4 added for the carried event. The movement columns
    // started as 1, 2, 2 and are saved as 0.
    EXPECT_EQ(Scalar(Working(),
                     "SELECT mapId || ',' || posX || ',' || posY || ',' || rotate || ',' || aiType || "
                     "',' || moveX || ',' || moveY FROM Slot2MapObj WHERE objId = 1001;"),
              "109,5,9,5,0,0,0");
    EXPECT_EQ(Count(Working(), "Slot2Event"), 2);
    // Object 1003 was not on screen, so its row stays as it was and still goes into the snapshot
    // beside 1001.
    EXPECT_EQ(Count(Working(), "Slot2MapObj"), 2);
    EXPECT_TRUE(CurrentState::SaveSlotUse[2]);
    EXPECT_EQ(CurrentState::SaveSlotTitle[2], "第2章 灯台");
    EXPECT_FALSE(CurrentState::SaveSlotUse[3]);
}

TEST_F(DBManagerTest, FailureInTheMiddleOfASaveLeavesThePreviousSaveWhole) {
    source.objects = {{1001, 5, 9, 0, 1, 1, true, 99}};
    Save(4, "first");
    // The second save dies on its object rows, after the summary update and the delete.
    Sql(Working(), "CREATE TRIGGER Boom BEFORE INSERT ON CurrentMapObj WHEN NEW.objId = 1666 "
                   "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    // 1001 comes first and is written at (1, 1) before 1666 sets off the trigger, so the check for
    // "5,9" below proves that finished statements are undone too.
    source.objects = {{1001, 1, 1, 0, 1, 0, false, 99}, {1666, 2, 2, 1, 3, 0, false, 99}};
    CurrentState::SaveSlotTitle[4] = "first";
    EXPECT_THROW(Save(4, "second"), SqliteException);

    EXPECT_EQ(Scalar(Working(), "SELECT titleText FROM SaveSlot WHERE id = 4;"), "first");
    EXPECT_EQ(Scalar(Working(), "SELECT posX || ',' || posY FROM CurrentMapObj WHERE objId = 1001;"), "5,9");
    EXPECT_EQ(Count(Working(), "Slot4MapObj"), 2);
    // The cached caption must change only once the save has gone through, or the menu would show a
    // title the database does not hold.
    EXPECT_EQ(CurrentState::SaveSlotTitle[4], "first");
    // Nothing is left locked or open: the next save goes through.
    Sql(Working(), "DROP TRIGGER Boom;");
    // The source still lists 1666, so this is the very save that failed before, now without the
    // trigger.
    Save(4, "third");
    EXPECT_EQ(Scalar(Working(), "SELECT titleText FROM SaveSlot WHERE id = 4;"), "third");
}

TEST_F(DBManagerTest, LoadingASlotReplacesBothCurrentTablesAndThePlayPosition) {
    source.objects = {{1001, 5, 9, 0, 1, 2, true, 99}};
    Save(7, "auto");
    // Play goes on: a new section replaces the current rows.
    Sql(Working(), "DELETE FROM CurrentEvent WHERE 1; DELETE FROM CurrentMapObj WHERE 1;"
                   "INSERT INTO CurrentEvent VALUES (null, 2000, 0, 0, 0, 'x', 'later');");
    // Section 8 must be overwritten by the slot's 3, while the map title is no part of what the
    // load restores and must survive.
    DataManager::LoadData.LastGameSection = 8;
    DataManager::LoadData.LastMapTitle = "kept";

    // The two calls share the work: the first brings back the event and object rows, the second
    // the position, music and other play values.
    manager.ReadAndCopySaveData(7);
    manager.ReadSaveSlotData(7);

    EXPECT_EQ(Count(Working(), "CurrentEvent"), 2);
    EXPECT_EQ(Count(Working(), "CurrentEvent", "eventId = 2000"), 0);
    EXPECT_EQ(Scalar(Working(), "SELECT mainText FROM CurrentEvent WHERE eventId = 1001;"), "おはよう");
    // Facing 2 with an event was saved as 2 + 4 = 6, and the load brings the stored number back
    // unchanged.
    EXPECT_EQ(Scalar(Working(),
                     "SELECT posX || ',' || posY || ',' || rotate FROM CurrentMapObj WHERE objId = 1001;"),
              "5,9,6");
    const SaveData& d = DataManager::LoadData;
    EXPECT_EQ(d.LastGameSection, 3);
    EXPECT_EQ(d.LastGameChapter, 2);
    EXPECT_EQ(d.LastGridPositionX, 5);
    EXPECT_EQ(d.LastGridPositionY, 9);
    EXPECT_EQ(d.LastMapId, 109);
    EXPECT_EQ(d.LastRotate, 1);
    EXPECT_EQ(d.LastMusic, 6);
    EXPECT_FALSE(d.IsInterlude);
    EXPECT_EQ(d.LastElevatorState, 2);
    EXPECT_EQ(d.LastMapTitle, "kept");
}

TEST_F(DBManagerTest, LoadingAnUnusedSlotChangesNothing) {
    // Opening the database once creates the working copy, so the counts below look at a real file
    // even if the load does nothing.
    SqliteDatabase prepare("Virizavo.db");
    manager.ReadAndCopySaveData(5);
    EXPECT_EQ(Count(Working(), "CurrentEvent"), 2);
    EXPECT_EQ(Count(Working(), "CurrentMapObj"), 2);
}

TEST_F(DBManagerTest, SlotCaptionsComeFromUsedSlotsOnly) {
    // Edits the asset rather than the working copy, which does not exist until the manager first
    // opens it. Only useData 1 counts as used: slot 2 holds 2, so its title B must not appear.
    Sql(AssetDb("Virizavo.db"),
        "UPDATE SaveSlot SET useData = 1, titleText = 'A', dateText = 'D' WHERE id = 1;"
        "UPDATE SaveSlot SET useData = 2, titleText = 'B' WHERE id = 2;");
    manager.LoadSaveSlotTextData();
    EXPECT_TRUE(CurrentState::SaveSlotUse[1]);
    EXPECT_EQ(CurrentState::SaveSlotTitle[1], "A");
    EXPECT_EQ(CurrentState::SaveSlotDate[1], "D");
    EXPECT_FALSE(CurrentState::SaveSlotUse[2]);
    EXPECT_EQ(CurrentState::SaveSlotTitle[2], "");
}

TEST_F(DBManagerTest, GameStateFlagsAndTheirCache) {
    CurrentState::GameClear = true;
    CurrentState::Coin = 12;
    // Writing row 2 refreshes only Review. GameClear and Coin were set in memory alone, so they
    // keep their values while their rows still read 0, as the list below shows.
    manager.WriteGameState(2, 1);
    EXPECT_TRUE(CurrentState::Review);
    EXPECT_TRUE(CurrentState::GameClear);
    EXPECT_EQ(CurrentState::Coin, 12);
    EXPECT_EQ(Scalar(Working(), "SELECT group_concat(value1) FROM GameState;"), "0,0,1,0");

    manager.WriteGameState(1, 30);
    manager.WriteGameState(0, 0);
    // Clears the cached values so that what follows can only come from the table: row 0 is
    // GameClear, row 1 Coin and row 2 Review.
    CurrentState::Reset();
    manager.ReadGameState();
    EXPECT_FALSE(CurrentState::GameClear);
    EXPECT_EQ(CurrentState::Coin, 30);
    EXPECT_TRUE(CurrentState::Review);
}

// Damaged working copies: the operation ends with its failure, the log names file and statement,
// and the play state and the tables stay as they were.
TEST_F(DBManagerTest, DamagedWorkingCopiesEndTheOperationAndLoseNothing) {
    SqliteDatabase prepare("Virizavo.db");
    DataManager::LoadData.LastGameSection = 4;

    // SQLite keeps a text it cannot convert even in an integer column, so the bad value is stored
    // and shows up only when the row is read.
    Sql(Working(), "UPDATE SaveSlot SET lastMapId = 'east wing' WHERE id = 3;");
    {
        vz::Log::Capture capture;
        EXPECT_THROW(manager.ReadSaveSlotData(3), DataConversionException);
        EXPECT_TRUE(capture.Contains({"Virizavo.db", "SELECT * FROM SaveSlot WHERE id == ?;", "lastMapId"}));
        EXPECT_EQ(DataManager::LoadData.LastGameSection, 4);
    }
    {
        vz::Log::Capture capture;
        // Slot 11 has no row at all, which ends in a different exception from a row with a bad
        // value.
        EXPECT_THROW(manager.ReadSaveSlotData(11), std::out_of_range);
        EXPECT_TRUE(capture.Contains({"Virizavo.db", "SaveSlot"}));
    }

    // A snapshot with a text in an integer column: the load rolls back whole.
    source.objects = {};
    Save(1, "one");
    // Deleting one current event makes the tables differ from the snapshot: one event now, two in
    // the snapshot. A load that had copied the events before failing on posX would leave two, so
    // the count of 1 below shows the rollback.
    Sql(Working(), "UPDATE Slot1MapObj SET posX = 'far' WHERE objId = 1003;"
                   "DELETE FROM CurrentEvent WHERE eventId = -109;");
    {
        vz::Log::Capture capture;
        EXPECT_THROW(manager.ReadAndCopySaveData(1), DataConversionException);
        EXPECT_TRUE(capture.Contains({"Virizavo.db", "Slot1MapObj", "posX"}));
    }
    EXPECT_EQ(Count(Working(), "CurrentEvent"), 1);
    EXPECT_EQ(Count(Working(), "CurrentMapObj"), 2);

    // Rows 0 and 1 remain, so the read fails on the missing row 2 instead of falling back to a
    // default.
    Sql(Working(), "DELETE FROM GameState WHERE id >= 2;");
    EXPECT_THROW(manager.ReadGameState(), std::out_of_range);

    Sql(Working(), "DROP TABLE GameState;");
    {
        vz::Log::Capture capture;
        EXPECT_THROW(manager.WriteGameState(0, 1), SqliteException);
        EXPECT_TRUE(capture.Contains({"Virizavo.db", "UPDATE GameState", "no such table"}));
        EXPECT_FALSE(CurrentState::GameClear);
    }
}

TEST_F(DBManagerTest, ASaveOnAFullDiskFailsAsDiskFullAndKeepsTheOldSave) {
    source.objects = {{1001, 5, 9, 0, 1, 1, true, 99}};
    Save(3, "before");
    const auto size = fs::file_size(Working());
    // A child whose files may not grow: the system refuses the writes as on a full disk.
    const pid_t child = ::fork();
    // A negative result means that no child was made; going on would wait for a process that does
    // not exist.
    ASSERT_GE(child, 0);
    if (child == 0) {
        vz::Log::SetLevel(vz::Log::Level::Off);
        ::signal(SIGXFSZ, SIG_IGN);
        // The limit is the file's present size, so existing pages can be rewritten but the file
        // cannot grow. With SIGXFSZ ignored, an oversized write returns an error instead of
        // killing the child.
        const rlimit limit{static_cast<rlim_t>(size), static_cast<rlim_t>(size)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Thousands of extra objects make sure that the save needs more space than the file has.
        for (int id = 0; id < 3000; ++id) {
            source.objects.push_back({5000 + id, id % 20, id % 20, 0, 1, 0, false, 99});
        }
        // The child reports only through its exit code: 10 plus the failure kind, or 1 if the save
        // went through. _exit skips the destructors and the test runner's own exit work, which
        // belong to the parent.
        try {
            Save(3, "after");
        } catch (const std::exception& e) {
            ::_exit(10 + static_cast<int>(StorageFailureOf(e)));
        }
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 10 + static_cast<int>(eStorageFailure::DiskFull));
    EXPECT_EQ(Scalar(Working(), "SELECT titleText FROM SaveSlot WHERE id = 3;"), "before");
    EXPECT_EQ(Scalar(Working(), "PRAGMA integrity_check;"), "ok");
}

TEST_F(DBManagerTest, ASaveWaitsForAnotherProgramsWriteAndFailsAsBusyOnlyWhenItNeverEnds) {
    // Also creates the working copy; sqlite3_open below would otherwise make an empty file without
    // the tables.
    Save(3, "before");
    // The order matters: the round that succeeds writes "after", and the round that fails then
    // checks that this title is still there.
    for (const bool letsGo : {true, false}) {
        SCOPED_TRACE(letsGo ? "the other program commits within the timeout" : "it holds the file on");
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(Working().c_str(), &other), SQLITE_OK);
        // The exclusive transaction takes the lock at once, so the save is sure to meet it. The
        // update lets the last check confirm that the other program's work was not lost.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE GameState SET value1 = 7 WHERE id = 3;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        std::thread release;
        if (letsGo) {
            release = std::thread([other] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
            });
            EXPECT_NO_THROW(Save(3, "after"));
            // The connection must not be closed while the thread may still be using it, so the
            // join comes before the close.
            release.join();
            EXPECT_EQ(Scalar(Working(), "SELECT titleText FROM SaveSlot WHERE id = 3;"), "after");
        } else {
            try {
                Save(3, "never");
                ADD_FAILURE() << "the save passed a file another program holds";
            } catch (const std::exception& e) {
                EXPECT_EQ(StorageFailureOf(e), eStorageFailure::Busy) << e.what();
            }
            // Ends the transaction so that the title can be read; until then the lock keeps other
            // connections out.
            sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
            EXPECT_EQ(Scalar(Working(), "SELECT titleText FROM SaveSlot WHERE id = 3;"), "after");
        }
        sqlite3_close(other);
        EXPECT_EQ(Scalar(Working(), "SELECT value1 FROM GameState WHERE id = 3;"), "7"); // theirs landed
    }
}

TEST_F(DBManagerTest, MissingWorkingAssetOnlyLogs) {
    // Removed before the first open, so no working copy can be made; the save and the read then
    // log the problem without throwing, and slot 0 is not marked as used.
    fs::remove(AssetDb("Virizavo.db"));
    vz::Log::Capture capture;
    EXPECT_NO_THROW(Save(0, "x"));
    EXPECT_NO_THROW(manager.ReadGameState());
    EXPECT_FALSE(CurrentState::SaveSlotUse[0]);
    EXPECT_TRUE(capture.Contains({"Can't execute the query"}));
}

class SectionInstallTest : public DBManagerTest {};

TEST_F(SectionInstallTest, EventRowsReplaceWholeEventsInTheCurrentLanguage) {
    // Event 12 has rows on both sides of event 40, which tests that its second appearance does not
    // delete the rows already installed for it.
    Sql(AssetDb("OriginVirizavo.db"),
        "INSERT INTO EventFlow VALUES (5, 12, 0, 0, 0, 'jp', 'やあ', 'ch', '你好');"
        "INSERT INTO EventFlow VALUES (5, 12, 0, 1, 12, '1', '', '1', '');"
        "INSERT INTO EventFlow VALUES (5, 40, 7, 0, 0, 'jp', 'a', 'ch', 'b');"
        "INSERT INTO EventFlow VALUES (5, 12, 0, 2, 1, '6', '', '6', '');");
    Sql(AssetDb("Virizavo.db"), "INSERT INTO CurrentEvent VALUES (null, 12, 0, 0, 0, 'old', 'old');"
                                "INSERT INTO CurrentEvent VALUES (null, 37, 0, 0, 0, 'old', 'old');");
    DataManager::LoadData.LastGameSection = 5;
    DataManager::LoadDataOnDLC.Language = "CH";

    // The running event comes first, then an id each time it differs from the row before: 12, 12,
    // 40, 12 gives 12, 40, 12. Event 37 has no new rows, so it is only deleted.
    EXPECT_EQ(manager.InstallSectionEventRows(37), (std::vector<int>{37, 12, 40, 12}));
    EXPECT_EQ(Count(Working(), "CurrentEvent", "eventId = 12"), 3);
    EXPECT_EQ(Count(Working(), "CurrentEvent", "eventId = 37"), 0);
    EXPECT_EQ(Count(Working(), "CurrentEvent", "mainText = 'old'"), 0);
    EXPECT_EQ(Scalar(Working(), "SELECT mainText FROM CurrentEvent WHERE eventId = 12 AND orderId = 0;"),
              "你好");
    EXPECT_EQ(Count(Working(), "CurrentEvent", "eventId = 1001"), 1); // untouched

    // A section without rows only deletes the running event's rows.
    DataManager::LoadData.LastGameSection = 6;
    EXPECT_EQ(manager.InstallSectionEventRows(1001), (std::vector<int>{1001}));
    EXPECT_EQ(Count(Working(), "CurrentEvent", "eventId = 1001"), 0);
    // Event number 0 stands for no running event and adds nothing to the list.
    EXPECT_TRUE(manager.InstallSectionEventRows(0).empty());
}

TEST_F(SectionInstallTest, ObjectRowsExpireReplaceAndRemove) {
    // Object 1001 moves to map 110 with new values, whereas the row for 1003 asks for its removal
    // and must not be inserted.
    Sql(AssetDb("OriginVirizavo.db"),
        "INSERT INTO MapObjFlow VALUES (5, 1001, 110, 1, 1, 0, 1, 4, 1, 2, 3, 9);"
        "INSERT INTO MapObjFlow VALUES (5, 1003, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0);");
    Sql(AssetDb("Virizavo.db"),
        "INSERT INTO CurrentMapObj VALUES (null, 1500, 109, 1, 1, 1, 3, 0, 0, 0, 0, 4);");
    DataManager::LoadData.LastGameSection = 5;
    manager.InstallSectionMapObjRows();
    EXPECT_EQ(Count(Working(), "CurrentMapObj", "objId = 1500"), 0); // delSection 4 < 5
    EXPECT_EQ(Count(Working(), "CurrentMapObj", "objId = 1003"), 0); // removal marker
    EXPECT_EQ(Scalar(Working(), "SELECT mapId || ',' || rotate || ',' || delSection FROM CurrentMapObj "
                                "WHERE objId = 1001;"),
              "110,4,9");
    // Of the three objects present before, only the replaced 1001 is left.
    EXPECT_EQ(Count(Working(), "CurrentMapObj"), 1);
}

TEST_F(SectionInstallTest, SectionsAndSavesOfThousandsOfRowsGoThroughInOneTransaction) {
    // 1,234 events and objects: one delete condition per row would exceed SQLite's expression depth.
    const char* numbers = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1234) ";
    // The WITH clause belongs to a single statement, so it is repeated before each INSERT.
    Sql(AssetDb("OriginVirizavo.db"),
        std::string(numbers) +
            "INSERT INTO EventFlow SELECT 5, 5000 + i, 0, 0, 0, 'c', 'new', 'c', 'new' FROM n;" + numbers +
            "INSERT INTO MapObjFlow SELECT 5, 5000 + i, 109, 1, 1, 0, 1, 0, 0, 0, 0, 99 FROM n;");
    Sql(AssetDb("Virizavo.db"),
        std::string(numbers) + "INSERT INTO CurrentEvent SELECT null, 5000 + i, 0, 0, 0, 'c', 'old' FROM n;" +
            numbers +
            "INSERT INTO CurrentMapObj SELECT null, 5000 + i, 109, 2, 2, 0, 1, 0, 0, 0, 0, 99 FROM n;");
    DataManager::LoadData.LastGameSection = 5;

    // Each id appears in one row, so the list has one entry per row; 0 adds no running event.
    EXPECT_EQ(manager.InstallSectionEventRows(0).size(), 1234u);
    manager.InstallSectionMapObjRows();
    EXPECT_EQ(Count(Working(), "CurrentEvent", "eventId > 5000"), 1234);
    EXPECT_EQ(Count(Working(), "CurrentEvent", "mainText = 'old'"), 0);
    // Old rows stand at posX 2 and new ones at 1. This count together with the total below shows
    // that every row was replaced and none doubled.
    EXPECT_EQ(Count(Working(), "CurrentMapObj", "objId > 5000 AND posX = 1"), 1234);
    EXPECT_EQ(Count(Working(), "CurrentMapObj", "objId > 5000"), 1234);

    // The same ids as the installed rows, 5000 + 1 to 5000 + 1234, so the save has to replace each
    // of them.
    for (int id = 5001; id <= 6234; ++id) {
        source.objects.push_back({id, 3, 3, 0, 1, 0, false, 99});
    }
    Save(1, "many");
    EXPECT_EQ(Count(Working(), "Slot1MapObj", "objId > 5000 AND posX = 3"), 1234);
    EXPECT_EQ(Count(Working(), "CurrentMapObj", "objId > 5000"), 1234);
}

TEST_F(SectionInstallTest, ANewGameReplacesBothTablesInOneCommitOrNotAtAll) {
    Sql(AssetDb("OriginVirizavo.db"),
        "INSERT INTO EventFlow VALUES (0, -109, 0, 0, 0, 'c', 'opening', 'c', 'x');"
        "INSERT INTO MapObjFlow VALUES (0, 2001, 109, 1, 1, 0, 1, 0, 0, 0, 0, 99);");
    // Section 0 is the one that the flow rows above belong to.
    DataManager::LoadData.LastGameSection = 0;
    // The last statement of the install fails: the earlier game's tables must survive whole.
    Sql(AssetDb("Virizavo.db"), "CREATE TRIGGER Boom BEFORE INSERT ON CurrentMapObj WHEN NEW.objId = 2001 "
                                "BEGIN SELECT RAISE(ABORT, 'killed'); END;");
    EXPECT_THROW(manager.InstallFreshSection(), SqliteException);
    // The events were replaced before the object insert failed, so finding the two original rows
    // shows that both tables share one transaction.
    EXPECT_EQ(Count(Working(), "CurrentEvent"), 2);
    EXPECT_EQ(Count(Working(), "CurrentMapObj"), 2);

    Sql(Working(), "DROP TRIGGER Boom;");
    EXPECT_EQ(manager.InstallFreshSection(), (std::vector<int>{-109}));
    // Unlike a section install, which leaves other events alone, a fresh one clears everything:
    // event 1001 and objects 1001 and 1003 are gone, though no new row names them.
    EXPECT_EQ(Scalar(Working(), "SELECT group_concat(mainText) FROM CurrentEvent;"), "opening");
    EXPECT_EQ(Scalar(Working(), "SELECT group_concat(objId) FROM CurrentMapObj;"), "2001");
}

} // namespace
