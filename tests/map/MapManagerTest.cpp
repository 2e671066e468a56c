/*
 * Checks how a level file and database rows become a grid, scene objects, markers and event calls.
 * The tests that build a map write their input first, because InitializeMapManager reads it, and
 * then inspect the grid, the object dictionary, the scene, the log and the calls the host
 * recorded. The last two tests build no map: one loads pictures through the map box, the other
 * checks the cell-to-world arithmetic on fixed numbers.
 */
#include "engine/core/Log.h"
#include "map/MapTestWorld.h"

using maptest::MapTestWorld;

namespace {

class MapManagerTest : public MapTestWorld {};

TEST_F(MapManagerTest, BuildsObjectsOfEachTypeFromTheDatabase) {
    WriteFloor(109, 8, 8);
    // Five rows give three objects: 1009 just marks its cell and 1050 belongs to map 110, which
    // leaves 1001, 1003 and 1004.
    WriteDatabase(ObjRow(1001, 109, 2, 3, 0, 1, 6) + ObjRow(1003, 109, 5, 1, 1, 2) +
                  ObjRow(1009, 109, 4, 6, 2, 0) + ObjRow(1004, 109, 1, 1, 3, 3) +
                  ObjRow(1050, 110, 0, 0, 0, 1));
    map->InitializeMapManager();

    EXPECT_EQ(Cell(2, 3), 1001);
    EXPECT_EQ(Cell(5, 1), 1003);
    EXPECT_EQ(Cell(4, 6), 1); // type 2 blocks the cell
    EXPECT_EQ(Cell(1, 1), 0); // a bed leaves the grid alone
    EXPECT_EQ(Cell(0, 0), 0); // another map's row
    ASSERT_EQ(map->objDic.size(), 3u);
    EXPECT_FALSE(map->objDic.contains(1009));

    MapObject* mika = MapObject::From(map->FindObject(1001));
    ASSERT_NE(mika, nullptr);
    EXPECT_TRUE(mika->isCharacter);
    EXPECT_TRUE(mika->hasEvent);
    // The row stores rotate 6 and the object reports 2, so the stored number is not taken over as
    // it is.
    EXPECT_EQ(mika->rotate, 2);
    EXPECT_EQ(mika->objName, "Mika");
    EXPECT_EQ(mika->transform().position(), MapManager::StandPosition({2, 3}));
    EXPECT_FALSE(MapObject::From(map->FindObject(1003))->isCharacter);
    EXPECT_EQ(MapObject::From(map->FindObject(1004))->transform().position(), vz::Vec3(0, 0, 0));
    EXPECT_EQ(MapObject::From(map->FindObject(1004))->gameObject().tag(), "destroy");

    EXPECT_EQ(DataManager::LoadData.LastMapTitle, "Room");
    EXPECT_EQ(host.calls, std::vector<std::string>{"UpdateDBEvent"});
    const auto records = map->MapObjectsOnScreen();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].objId, 1001);
    EXPECT_TRUE(records[0].hasEvent);
    EXPECT_EQ(records[0].rotate, 2);
}

TEST_F(MapManagerTest, DataErrorsSkipTheObjectAndSayWhy) {
    WriteFloor(109, 8, 8);
    // The second 1001 loses to the first, name id 77 has no ObjName row, and name id 4 names a
    // template that is never written. The cells of these rows must stay 0, or something without an
    // object would block the way.
    WriteDatabase(ObjRow(1001, 109, 2, 3, 0, 1) + ObjRow(1001, 109, 6, 6, 1, 2) +
                  ObjRow(1005, 109, 3, 3, 1, 77) + ObjRow(1006, 109, 4, 4, 1, 4));
    vz::Log::Capture capture;
    map->InitializeMapManager();

    EXPECT_EQ(map->objDic.size(), 1u);
    EXPECT_EQ(MapObject::From(map->FindObject(1001))->currentGridPosition, Point2(2, 3));
    EXPECT_EQ(Cell(6, 6), 0);
    EXPECT_EQ(Cell(3, 3), 0);
    EXPECT_EQ(Cell(4, 4), 0);
    EXPECT_TRUE(capture.Contains({"1001", "twice"}));
    EXPECT_TRUE(capture.Contains({"1005", "ObjName"}));
    EXPECT_TRUE(capture.Contains({"1006", "Prefabs/Nowhere"}));
}

struct BadMapCase {
    const char* what;
    const char* text; // null: no file
    const char* reason;
};

TEST_F(MapManagerTest, ABrokenMapFileLeavesAnEmptyGridWhereNothingWalks) {
    const BadMapCase cases[] = {
        {"missing", nullptr, "missing"},
        {"not XML", "<map><layer", "well-formed"},
        {"no width", R"(<map><layer name="a" height="2"><data>0,0</data></layer></map>)", "width"},
        {"no data first", R"(<map><layer name="a" width="2" height="1"><x/><data>0,0</data></layer></map>)",
         "data"},
    };
    WriteDatabase(ObjRow(1001, 120, 0, 0, 0, 1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one file name, so the text of the previous case has to go before the
        // next is loaded.
        std::filesystem::remove(dir / "assets/Levels/120.tmx");
        if (c.text) {
            Asset("Levels/120.tmx", c.text);
        }
        DataManager::LoadData.LastMapId = 120;
        vz::Log::Capture capture;
        map->InitializeMapManager();
        EXPECT_FALSE(map->MapBuilt());
        EXPECT_TRUE(capture.Contains({"Levels/120", c.reason}));
        EXPECT_EQ(map->layer.Width(), 0);
        EXPECT_TRUE(map->objDic.empty());

        // Starts as true, so that the check below passes only if the callback ran and reported
        // failure.
        bool told = true;
        playerBody->moveCallBack.Set([&told](bool ok) { told = ok; });
        playerBody->MoveUsingAStar({1, 0}, 0, false);
        EXPECT_FALSE(told);
        EXPECT_EQ(playerBody->state, MapObject::eStatus::Idle);
        // The callback holds a reference to told, which ends with this pass of the loop.
        playerBody->moveCallBack.Clear();
    }
}

TEST_F(MapManagerTest, EntranceMarkersAndDebugMarkers) {
    WriteMap(109, {"101,999,998", "1,0,0", "0,5,900"});
    WriteDatabase("");
    map->InitializeMapManager();
    EXPECT_EQ(Count("HexEntrance"), 4); // 101, 999, 998, 900
    vz::GameObject* marker = vz::GameObject::Find("EntranceTiles")->GetChild(0);
    EXPECT_EQ(marker->transform().position(), MapManager::MarkerPosition({0, 0}));
    EXPECT_EQ(vz::GameObject::Find("EntranceTiles")->tag(), "destroy");

    vz::GameObject::Destroy(vz::GameObject::Find("EntranceTiles"));
    map->show_grid = true;
    map->InitializeMapManager();
    engine.Step(0.01);
    EXPECT_EQ(Count("HexEntrance"), 0);
    // The nine cells add up: three white, none for 999, one black and one blue for the values 1
    // and 5, two yellow, and none for floor cell (2,1), whose sum 3 is odd.
    EXPECT_EQ(Count("HexWhite"), 3); // 101, 998 and 900; 999 gets none
    EXPECT_EQ(Count("HexBlack"), 1);
    EXPECT_EQ(Count("HexYellow"), 2); // floor with x + y even: (1,1), (0,2)
    EXPECT_EQ(Count("HexBlue"), 1);
}

TEST_F(MapManagerTest, ADelayedWriteLandsInTheGridCurrentWhenItEnds) {
    WriteFloor(109, 4, 4);
    WriteDatabase("");
    map->InitializeMapManager();
    map->LayerSetOnMapManager({1, 1}, 7, 0.1f);
    map->LayerSetOnMapManager({2, 2}, 8, 0);
    EXPECT_EQ(Cell(2, 2), 8);
    // 0.05 s is short of the 0.1 s delay. The later 0.06 s brings the total to 0.11 s, by which
    // time the 5 × 5 grid has replaced the 4 × 4 one.
    Run(0.05);
    EXPECT_EQ(Cell(1, 1), 0);
    WriteFloor(110, 5, 5);
    map->InitializeMapManager();
    Run(0.06);
    EXPECT_EQ(map->layer.Width(), 5);
    EXPECT_EQ(Cell(1, 1), 7);
}

TEST_F(MapManagerTest, AWalkEndingAgainstAStandInRunsTheEventOfTheObjectItStandsFor) {
    WriteFloor(109, 8, 8);
    WriteDatabase(ObjRow(1002, 109, 6, 2, 0, 1, 3) + ObjRow(10020, 109, 3, 2, 1, 2));
    map->InitializeMapManager();
    PlacePlayer(0, 2);
    playerBody->MoveUsingAStar({3, 2}, 10020, false);
    Run(1.0);

    EXPECT_EQ(playerBody->currentGridPosition, Point2(2, 2));
    EXPECT_EQ(playerBody->rotate, 2);
    EXPECT_EQ(host.calls.back(), "Execute 1002");
    MapObject* chara = MapObject::From(map->FindObject(1002));
    EXPECT_EQ(chara->canMove, MapObject::eMove::denyMove);
    EXPECT_EQ(chara->rotate, 1); // turned towards the player
    host.EndEvent();
    EXPECT_EQ(chara->canMove, MapObject::eMove::allowMove);
}

TEST_F(MapManagerTest, WhatLiesBehindACellWithoutAnObject) {
    WriteFloor(109, 4, 4);
    WriteDatabase("");
    map->InitializeMapManager();
    // Drops the UpdateDBEvent recorded during initialisation, since the comparison below covers
    // the full list.
    host.calls.clear();
    // The values probe the edges of the ranges: 899 still gives MapMove, 900 and 999 give
    // MapMoveSpecial, 1 and 1500 give no call.
    for (int tile : {101, 899, 900, 999, 1, 1500}) {
        map->ExecuteLayerEvent(tile);
    }
    EXPECT_EQ(host.calls, (std::vector<std::string>{"MapMove 101", "MapMove 899", "MapMoveSpecial 900",
                                                    "MapMoveSpecial 999"}));
}

TEST_F(MapManagerTest, MapPicturesByMapId) {
    Asset("Prefabs/Map101.json", R"({"name": "Map101"})");
    // The picture's place in the list fits the map id minus 101: entry 0 for 101, entry 8 for 109.
    // By that count 150 would be entry 49 of a list of nine.
    EXPECT_EQ(box->LoadMapImage(101)->name(), "Map101");
    vz::GameObject* picture = box->LoadMapImage(109);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->tag(), "destroy");
    vz::Log::Capture capture;
    EXPECT_EQ(box->LoadMapImage(150), nullptr);
    EXPECT_TRUE(capture.Contains({"150", "picture"}));
    box->hide_map_image = true;
    EXPECT_EQ(box->LoadMapImage(101), nullptr);
}

TEST(GridToWorld, CellThreeOne) {
    EXPECT_FLOAT_EQ(MapManager::ClcCoordinateX(3, 1), 3.44f);
    EXPECT_FLOAT_EQ(MapManager::ClcCoordinateY(3, 1), -4.0f);
    // For this cell the standing height is 1.3 above the cell's own y: -4.0 + 1.3 = -2.7.
    EXPECT_FLOAT_EQ(MapManager::StandPosition({3, 1}).y, -2.7f);
    EXPECT_FLOAT_EQ(MapManager::StandPosition({3, 1}).z, -0.04f);
    EXPECT_FLOAT_EQ(MapManager::MarkerPosition({3, 1}).z, 1.0f);
}

} // namespace
