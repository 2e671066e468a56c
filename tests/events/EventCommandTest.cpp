// Movement and object commands whose timing or table handling is easy to get wrong.
#include "events/EventTestWorld.h"

#include <filesystem>
#include <string>

using eventtest::EventRow;

namespace {

// Code 31 puts its number into the elevator state, so these tests read Elevator() to see whether
// an event has got past the command before it.
class EventCommandTest : public eventtest::EventTestWorld {};

TEST_F(EventCommandTest, WaitingMoveWithoutAPathContinuesOneAndAHalfSecondsLater) {
    // The player on (3, 3) is walled in.
    BuildMap(EventRow(-109, 109, 0, 2, "1000:0:0:0.1") + EventRow(-109, 109, 1, 31, "3"),
             {"0,0,0,0,0", "0,0,0,0,0", "0,0,0,1,0", "0,0,1,0,1", "0,0,0,1,0"});

    events->ExecuteNewEventNode(-109);
    // The two runs bracket the delay: at 1.45 s the event still waits, at 1.55 s it has gone on.
    Run(1.45);
    EXPECT_EQ(Elevator(), 0);
    EXPECT_TRUE(Running());
    Run(0.1);
    EXPECT_EQ(Elevator(), 3);
    EXPECT_FALSE(Running());
    EXPECT_FLOAT_EQ(playerBody->moveSpeed, DataManager::LoadData.PlayerWalkSpeed); // restored at the end
}

// The counterpart with a free path: the walk starts within the start call, and the event goes on
// once the player stands on the target cell.
TEST_F(EventCommandTest, WaitingMoveContinuesOnArrival) {
    BuildMap(EventRow(-109, 109, 0, 2, "1000:5:3:0.1") + EventRow(-109, 109, 1, 31, "3"));

    events->ExecuteNewEventNode(-109);
    EXPECT_EQ(playerBody->state, MapObject::eStatus::Walk);
    Run(1.0);
    EXPECT_EQ(playerBody->currentGridPosition, (Point2{5, 3}));
    EXPECT_EQ(Elevator(), 3);
    EXPECT_FALSE(Running());
}

// Code 14 does not hold the event up. Both walks begin and the event ends inside one call, and the
// objects reach their cells afterwards with no event running.
TEST_F(EventCommandTest, TwoMovesThatContinueAtOnceStartInTheSameCall) {
    BuildMap(ObjRow(1001, 109, 1, 1, 0, 1) + ObjRow(1002, 109, 5, 5, 0, 1) +
             EventRow(-109, 109, 0, 14, "1001:1:4:0.2") + EventRow(-109, 109, 1, 14, "1002:5:1:0.2"));
    MapObject* first = MapObject::From(map->FindObject(1001));
    MapObject* second = MapObject::From(map->FindObject(1002));
    // Both pointers are dereferenced below, so a missing object has to stop the test here.
    ASSERT_TRUE(first && second);

    events->ExecuteNewEventNode(-109);

    EXPECT_EQ(first->state, MapObject::eStatus::Walk);
    EXPECT_EQ(second->state, MapObject::eStatus::Walk);
    EXPECT_FALSE(Running());
    Run(2.0);
    EXPECT_EQ(first->currentGridPosition, (Point2{1, 4}));
    EXPECT_EQ(second->currentGridPosition, (Point2{5, 1}));
}

// After the command the id 1001 leads to the new object, both in the lookup and in the cell (5,
// 2). The old object can still be inspected through its pointer because it is not destroyed.
TEST_F(EventCommandTest, CreatingAnObjectThatExistsReplacesItsTableEntry) {
    BuildMap(ObjRow(1001, 109, 1, 1, 0, 1) + EventRow(-109, 109, 0, 13, "1001:5:2:Chara:1:Mika:2:0:0:0"));
    MapObject* old = MapObject::From(map->FindObject(1001));
    ASSERT_NE(old, nullptr);

    events->ExecuteNewEventNode(-109);

    MapObject* created = MapObject::From(map->FindObject(1001));
    ASSERT_NE(created, nullptr);
    EXPECT_NE(created, old);
    EXPECT_FALSE(old->gameObject().IsDestroyed()); // the command leaves the old one standing
    EXPECT_EQ(created->currentGridPosition, (Point2{5, 2}));
    EXPECT_EQ(created->rotate, 2);
    EXPECT_TRUE(created->isCharacter);
    EXPECT_EQ(Cell(5, 2), 1001);
    EXPECT_FALSE(Running());
}

TEST_F(EventCommandTest, CreatingStillObjectsBedsAndMissingTemplates) {
    // Done once before the loop, because copy_file throws if the target already exists.
    std::filesystem::copy_file(VZ_SOURCE_DIR "/assets/Pregabs_bed/nonChr.json",
                               dir / "assets/Pregabs_bed/nonChr.json");
    struct Case {
        const char* command;
        Point2 cell;
        bool created;
        int objType; // 0: a character
    };
    // The fourth field names the template, which decides whether a character (0), a still object
    // (1) or a bed (3) comes out. The bed command carries an eleventh field, and the last case
    // names a template that does not exist.
    for (const Case& c : {Case{"1002:4:4:nonChr:1:Box:0:0:0:0", {4, 4}, true, 1},
                          Case{"1003:2:5:Still:1:Lamp:0:0:0:0", {2, 5}, true, 0},
                          Case{"1004:1:2:Bed:1:Bed:0:0:0:0:1", {1, 2}, true, 3},
                          Case{"1005:5:4:Missing:1:None:0:0:0:0", {5, 4}, false, 0}}) {
        SCOPED_TRACE(c.command);
        BuildMap(EventRow(-109, 109, 0, 13, c.command) + EventRow(-109, 109, 1, 31, "3"));
        events->ExecuteNewEventNode(-109);
        EXPECT_EQ(Elevator(), 3); // the event goes on either way
        // stoi stops at the first colon, so "1002:4:4:..." gives 1002.
        const int id = std::stoi(c.command);
        MapObject* created = MapObject::From(map->FindObject(id));
        EXPECT_EQ(created != nullptr, c.created);
        EXPECT_EQ(Cell(c.cell.x, c.cell.y), c.created ? id : 0); // no id without an object
        if (created) {
            EXPECT_EQ(created->isCharacter, c.objType == 0);
            EXPECT_EQ(created->objType, c.objType);
        }
        // Puts the state back, so that the 3 expected in the next case cannot be left over from
        // this one.
        events->SetElevatorState(0);
    }
}

} // namespace
