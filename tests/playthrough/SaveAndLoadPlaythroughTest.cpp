// The sample story played headless from a new game: the opening, a walk and a talk, a save into slot 2,
// a map move (the automatic save into slot 7) and the load of slot 2, checked step by step in the
// state dumps and at the end in the working database.
#include "PlaythroughDumps.h"
#include "PlaythroughScript.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <vector>

using nlohmann::json;
using playthrough::CellTap;
using playthrough::PAGE;
using playthrough::PANEL;
using playthrough::ReadDump;
using playthrough::SAVE_SLOT;

namespace {

struct Cell {
    int x;
    int y;
};

// The sample scenario's places this play relies on.
constexpr Cell START{5, 5};        // the new game's start in the guest room (map 109)
constexpr Cell MIKA{3, 4};         // Mika, whose talk moves the story to section 2
constexpr Cell BESIDE_MIKA{3, 5};  // the floor cell below her, where the player walks first
constexpr Cell STAIRS{9, 3};       // entrance 101 of the guest room, to the hall (map 110)
constexpr Cell STAIRS_FRONT{8, 3}; // the cell a walk into the stairs stops on
constexpr Cell HALL_ARRIVAL{2, 6}; // where entrance 101 puts the player in the hall
constexpr int AUTO_SLOT = 7;

// Enough game time for each transition of the play: a talk page appears at 20 characters a second
// (no page on this play's path is longer than 40 characters), menu panels take 0.41 s, the check dialog 0.21
// s, a map move 0.5 + 0.75 s after the walk, a load 1.5 s of fade plus the scene start and its fade-in.
constexpr double WALK = 2.0;
constexpr double MAP_MOVE = 4.0;
constexpr double SCENE_LOAD = 5.0;

using Result = vz::test::ProgramResult;

Result RunProgram(const std::string& args) {
    return vz::test::RunProgram(VZ_PROGRAM, args);
}

// The rows of one query on the data folder's working database, each row as its column texts.
std::vector<std::vector<std::string>> Query(const std::filesystem::path& db, const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << db << ": " << sqlite3_errmsg(handle);
        sqlite3_close(handle);
        return rows;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(handle);
    } else {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const unsigned char* text = sqlite3_column_text(stmt, i);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
            rows.push_back(std::move(row));
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(handle);
    return rows;
}

// Where the player is, as "x,y"; reads well in a failure message.
std::string PlayerCell(const json& dump) {
    const json& p = dump["player"];
    if (!p.is_object()) {
        return "(no player)";
    }
    return std::to_string(p.value("x", -1)) + "," + std::to_string(p.value("y", -1));
}

std::string CellText(Cell c) {
    return std::to_string(c.x) + "," + std::to_string(c.y);
}

// The map's objects by id with their cell and facing, the part a load must restore.
std::map<int, std::string> Objects(const json& dump) {
    std::map<int, std::string> objects;
    for (const json& o : dump.value("objects", json::array())) {
        objects[o.value("objId", 0)] = std::to_string(o.value("x", -1)) + "," +
                                       std::to_string(o.value("y", -1)) + " facing " +
                                       std::to_string(o.value("rotate", -1));
    }
    return objects;
}

class SaveAndLoadPlaythrough : public ::testing::Test {
protected:
    vz::test::TempDir dir;
    playthrough::Script script{dir.path()};

    std::filesystem::path DataDir() const { return dir / "data"; }

    Result Play() {
        const auto file = dir.Write("play.txt", script.Text());
        return RunProgram("--headless --new-game --width " + std::to_string(playthrough::SCREEN_W) +
                          " --height " + std::to_string(playthrough::SCREEN_H) + " --asset-dir " +
                          std::string(VZ_BINARY_DIR) + "/assets --data-dir " + DataDir().string() +
                          " --script " + file.string() + " --dump-state " + script.DumpFile("end").string());
    }
    json Step(const std::string& step) const { return ReadDump(script.DumpFile(step)); }
};

TEST_F(SaveAndLoadPlaythrough, ASlotLoadPutsBackThePositionTheMapAndTheObjectsSavedAfterTheOpening) {
    script.Wait(0.5).Dump("start");
    // The opening: four monologue pages and six of Mika's, with spare taps.
    script.Wait(1.0).TapThrough(20, PAGE).Dump("opening");
    // Walk below Mika, then tap her: the player turns to her and her talk (nine pages) runs.
    script.Tap(CellTap(BESIDE_MIKA.x - START.x, BESIDE_MIKA.y - START.y)).Wait(WALK).Dump("walk");
    script.Tap(CellTap(MIKA.x - BESIDE_MIKA.x, MIKA.y - BESIDE_MIKA.y)).Wait(WALK).Dump("talk");
    script.TapThrough(24, PAGE).Dump("talked");
    // Menu, save panel, slot 2, OK; the save panel stays open, the menu button closes everything.
    script.Tap(playthrough::MenuButton()).Wait(PANEL);
    script.Tap(playthrough::SaveButton()).Wait(PANEL);
    script.Tap(playthrough::SlotButton(SAVE_SLOT)).Wait(PANEL).Dump("save-dialog");
    script.Tap(playthrough::OkButton()).Wait(PANEL).Dump("saved");
    script.Tap(playthrough::MenuButton()).Wait(PANEL).Dump("menu-closed");
    // Down the stairs: a map move, which writes the automatic slot.
    script.Tap(CellTap(STAIRS.x - BESIDE_MIKA.x, STAIRS.y - BESIDE_MIKA.y)).Wait(MAP_MOVE).Dump("hall");
    // Menu, load panel, slot 2, OK: the main scene starts again from the slot.
    script.Tap(playthrough::MenuButton()).Wait(PANEL);
    script.Tap(playthrough::LoadButton()).Wait(PANEL);
    script.Tap(playthrough::SlotButton(SAVE_SLOT)).Wait(PANEL).Dump("load-dialog");
    script.Tap(playthrough::OkButton()).Wait(SCENE_LOAD);

    const Result run = Play();
    ASSERT_EQ(run.code, 0) << run.output;

    const json start = Step("start");
    EXPECT_EQ(start["map"]["id"], 109);
    EXPECT_EQ(PlayerCell(start), CellText(START));
    EXPECT_EQ(start["event"]["runTileId"], -109) << "the opening is the guest room's entry event";
    EXPECT_EQ(start["SaveData"]["LastGameSection"], 0);

    const json opening = Step("opening");
    EXPECT_EQ(opening["event"]["state"], 0) << "the opening did not end after its pages";
    EXPECT_EQ(opening["talk"]["state"], "Idle");
    EXPECT_GT(opening["talk"]["backlogCount"], 0) << "the opening showed no talk";
    EXPECT_EQ(opening["SaveData"]["LastGameSection"], 1);
    EXPECT_EQ(PlayerCell(opening), CellText(START)) << "spare taps on the player must not walk";

    const json walk = Step("walk");
    EXPECT_EQ(PlayerCell(walk), CellText(BESIDE_MIKA)) << "the tap on the floor below Mika";

    const json talk = Step("talk");
    EXPECT_EQ(talk["event"]["state"], 1) << "tapping Mika did not start her event";
    EXPECT_EQ(talk["event"]["runTileId"], 1001);
    EXPECT_NE(talk["talk"]["state"], "Idle") << "Mika's talk is not on screen";
    EXPECT_EQ(talk["player"]["rotate"], 0) << "the player turns up-right to face Mika";

    const json talked = Step("talked");
    EXPECT_EQ(talked["event"]["state"], 0) << "Mika's talk did not end";
    EXPECT_EQ(talked["SaveData"]["LastGameSection"], 2);
    EXPECT_EQ(PlayerCell(talked), CellText(BESIDE_MIKA));

    const json dialog = Step("save-dialog");
    EXPECT_EQ(dialog["ui"]["UiStatus"], 2) << "the save panel is not open";
    EXPECT_EQ(dialog["ui"]["CheckStatus"], 1) << "slot " << SAVE_SLOT << " did not open the check dialog";

    const json saved = Step("saved");
    EXPECT_EQ(saved["CurrentState"]["SaveSlotUse"][SAVE_SLOT], true) << "OK did not save";
    EXPECT_EQ(saved["CurrentState"]["SaveSlotTitle"][SAVE_SLOT], "第1章 灯台の客室");
    EXPECT_EQ(saved["ui"]["CheckStatus"], 0);
    EXPECT_EQ(Step("menu-closed")["ui"]["UiStatus"], 0);

    const json hall = Step("hall");
    EXPECT_EQ(hall["map"]["id"], 110) << "the stairs did not lead to the hall";
    EXPECT_EQ(PlayerCell(hall), CellText(HALL_ARRIVAL));
    EXPECT_EQ(hall["CurrentState"]["SaveSlotUse"][AUTO_SLOT], true) << "the map move wrote no automatic save";

    const json loadDialog = Step("load-dialog");
    EXPECT_EQ(loadDialog["ui"]["UiStatus"], 3) << "the load panel is not open";
    EXPECT_EQ(loadDialog["ui"]["CheckStatus"], 1);

    const json loaded = Step("end");
    EXPECT_EQ(loaded["scene"], "Main");
    EXPECT_EQ(loaded["map"]["id"], 109) << "the load did not return to the saved map";
    EXPECT_EQ(PlayerCell(loaded), PlayerCell(saved));
    EXPECT_EQ(loaded["player"]["rotate"], saved["player"]["rotate"]);
    EXPECT_EQ(loaded["SaveData"]["LastGameSection"], 2);
    EXPECT_EQ(loaded["event"]["state"], 0) << "a plain load runs no entry event";
    EXPECT_EQ(Objects(loaded), Objects(saved));
    EXPECT_EQ(Objects(loaded).size(), 7u) << "Mika, the bed, the lamp and the four other things of the room";

    // The database: slot 2 holds the play position at the save, slot 7 the one in front of the stairs.
    const auto db = DataDir() / "Virizavo.db";
    const auto slots = Query(db, "SELECT id, useData, lastGameSection, lastMapId, lastPlayerX, lastPlayerY, "
                                 "isInterlude FROM SaveSlot WHERE id IN (2, 7) ORDER BY id;");
    ASSERT_EQ(slots.size(), 2u);
    const std::string savedX = std::to_string(saved["player"].value("x", -1));
    const std::string savedY = std::to_string(saved["player"].value("y", -1));
    EXPECT_EQ(slots[0], (std::vector<std::string>{"2", "1", "2", "109", savedX, savedY, "0"}));
    EXPECT_EQ(slots[1], (std::vector<std::string>{"7", "1", "2", "109", std::to_string(STAIRS_FRONT.x),
                                                  std::to_string(STAIRS_FRONT.y), "0"}));
    // The load copied slot 2's objects back into the working table.
    const auto objects = [](const std::string& table) {
        return "SELECT objId, mapId, posX, posY, objType, objNameId, rotate FROM " + table +
               " ORDER BY objId;";
    };
    const auto slotObjects = Query(db, objects("Slot2MapObj"));
    EXPECT_FALSE(slotObjects.empty());
    EXPECT_EQ(Query(db, objects("CurrentMapObj")), slotObjects);
}

} // namespace
