// Map moves behind the curtain, the resume fade-in they wait for, and the elevator state.
#include "engine/core/Log.h"
#include "events/EventTestWorld.h"

using eventtest::EventRow;

namespace {

class EventMapMoveTest : public eventtest::EventTestWorld {
protected:
    // The base set-up comes first because it creates the event manager and the curtain and writes
    // a pristine copy without rows, which is then replaced. The row sends entrance 101 to map 110,
    // cell (1, 2), rotation 3.
    void SetUp() override {
        EventTestWorld::SetUp();
        WriteOrigin("INSERT INTO MapMoveEvent VALUES (101, 110, 1, 2, 3);");
        WriteFloor(110, 4, 4);
        // Map 109 has a character; map 110 has an entry event.
        BuildMap(ObjRow(1001, 109, 1, 1, 0, 1) + EventRow(-110, 110, 0, 31, "2"));
    }
    bool Triggered(const char* name) const { return curtain->GetTrigger(name); }
};

// Counted from the start of the fade-in, the move is asked for at 0.5 s. The save happens at once,
// but the curtain is still untouched at 1.4 s and triggered by 1.6 s. At 2.15 s the new map
// stands, and by 2.95 s the entry event has run.
TEST_F(EventMapMoveTest, WaitsForTheResumeFadeInThenRebuildsAndRunsTheEntryEvent) {
    events->StartCoroutine(events->OnGameStartFadein(), "OnGameStartFadein");
    curtain->ResetTrigger("FadeOut_Black2");
    Run(0.5);

    events->MapMove(101);

    EXPECT_EQ(menu.calls, std::vector<std::string>{"SaveMethod 7 false"});
    EXPECT_TRUE(Running());
    Run(0.9);
    EXPECT_FALSE(Triggered("MapMove")); // the fade-in still runs
    Run(0.2);
    EXPECT_TRUE(Triggered("MapMove"));
    Run(0.55);
    EXPECT_EQ(DataManager::LoadData.LastMapId, 110);
    EXPECT_EQ(Cell(1, 2), Player::PLAYER_ID);
    EXPECT_EQ(playerBody->rotate, 3);
    EXPECT_TRUE(map->objDic.empty());
    EXPECT_TRUE(Triggered("MapMove2"));
    EXPECT_EQ(Elevator(), 0); // the entry event waits for the curtain to open
    Run(0.8);
    EXPECT_EQ(Elevator(), 2);
    EXPECT_FALSE(Running());
}

// Entrance 150 has no row, so there is nowhere to go. The same resident pointer shows that the map
// was not rebuilt, and the event state must still be released or the player would stay locked.
TEST_F(EventMapMoveTest, EntranceWithoutArrivalPointKeepsTheCurrentMap) {
    vz::Log::Capture log;
    MapObject* resident = MapObject::From(map->FindObject(1001));
    ASSERT_NE(resident, nullptr);

    events->MapMove(150);
    Run(2.0);

    EXPECT_TRUE(log.Contains({"entrance 150"}));
    EXPECT_EQ(DataManager::LoadData.LastMapId, 109);
    EXPECT_EQ(map->FindObject(1001), resident);
    EXPECT_FALSE(resident->gameObject().IsDestroyed());
    EXPECT_TRUE(Triggered("MapMove2")); // the curtain opens again
    EXPECT_FALSE(Running());
}

TEST_F(EventMapMoveTest, ElevatorStateOutsideTheFloorTableIsOnlyStored) {
    events->SetElevatorState(3);
    events->SetElevatorState(7);
    EXPECT_EQ(DataManager::LoadData.LastElevatorState, 7);
    // The number 7 reaches the save data, while the live state keeps the last value it could use.
    EXPECT_EQ(Elevator(), 3);

    // Both special entrances open the floor panel; they differ in the side passed on, 0 for 900
    // and 1 for 905.
    events->MapMoveSpecial(900);
    events->MapMoveSpecial(905);
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"OpenSelectFloorPanel 0", "OpenSelectFloorPanel 1"}));
}

} // namespace
