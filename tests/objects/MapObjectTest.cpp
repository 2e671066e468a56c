/*
 * Drives one map object or the player on an 8 x 8 floor and checks cell occupancy, facing,
 * balloons and scripted step lists. The fixture writes the floor and a database row, builds the
 * map from them and looks the object up by id. What a call does before its first wait shows at
 * once; the rest advances only through Run, so checks are placed just before and just after the
 * expected times. The step text parser is tested on its own, without a map.
 */
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "map/MapTestWorld.h"
#include "objects/StepCommand.h"

using maptest::MapTestWorld;

namespace {

class MapObjectTest : public MapTestWorld {
protected:
    void SetUp() override {
        MapTestWorld::SetUp();
        // Floor and rows have to be written before InitializeMapManager, which builds the objects
        // from them; only then can 1005 be found.
        WriteFloor(109, 8, 8);
        WriteDatabase(ObjRow(1005, 109, 5, 5, 0, 1, 2));
        map->InitializeMapManager();
        chara = MapObject::From(map->FindObject(1005));
        balloon = chara->BalloonAnim.Get();
    }
    MapObject* chara = nullptr;
    vz::Animator* balloon = nullptr;
};

// With steps of 0.15 s the checks fall at 0.09, 0.11, 0.17 and 0.37 s. The first two lie either
// side of the tenth after which the cell left behind turns 0, the third lies early in the second
// step, and by the last both steps (0.30 s) are over.
TEST_F(MapObjectTest, AStepReservesBothCellsAndFreesTheOneLeftAfterATenth) {
    PlacePlayer(2, 2);
    std::vector<bool> told;
    playerBody->moveCallBack.Add([&told](bool ok) { told.push_back(ok); });
    playerBody->MoveUsingAStar({4, 2}, 0, false);
    ASSERT_NE(playerBody->moveClass, nullptr);
    EXPECT_EQ(playerBody->moveClass->Path(), (std::vector<Point2>{{2, 2}, {3, 2}, {4, 2}}));
    EXPECT_EQ(Cell(2, 2), 1);
    // 1000 marks a cell being entered; it becomes the player's 1 when the step into it ends.
    EXPECT_EQ(Cell(3, 2), 1000);
    EXPECT_EQ(playerBody->state, MapObject::eStatus::Walk);
    EXPECT_TRUE(playerBody->PlayerAnim->GetBool("beMove"));
    Run(0.09);
    EXPECT_EQ(Cell(2, 2), 1);
    Run(0.02);
    EXPECT_EQ(Cell(2, 2), 0);
    Run(0.06); // the first 0.15 s step has ended; the second has begun
    EXPECT_EQ(Cell(3, 2), 1);
    EXPECT_EQ(Cell(4, 2), 1000);
    // The callback reports the whole walk, not each step: nothing after the first, then a single
    // true at the goal.
    EXPECT_TRUE(told.empty());
    Run(0.2);
    EXPECT_EQ(playerBody->transform().position(), MapManager::StandPosition({4, 2}));
    EXPECT_EQ(playerBody->state, MapObject::eStatus::Idle);
    EXPECT_FALSE(playerBody->PlayerAnim->GetBool("beMove"));
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_EQ(Cell(3, 2), 0);
}

TEST_F(MapObjectTest, FacingTablesRelativePointAndTurns) {
    chara->currentGridPosition = {5, 5};
    struct Case {
        int facing, r;
        Point2 expected;
    };
    // Facing 0 looks along -y, 1 along -x, 2 along +x and 3 along +y. r = 0 means ahead, 1 to the
    // right, 2 to the left, and 3 or an odd value such as 9 behind. Facing 1 with r = 1 and
    // distance 2 thus goes from (5, 5) to (5, 3).
    const Case points[] = {{0, 0, {5, 3}}, {0, 1, {7, 5}}, {0, 2, {3, 5}}, {0, 3, {5, 7}},
                           {1, 0, {3, 5}}, {1, 1, {5, 3}}, {1, 2, {5, 7}}, {1, 9, {7, 5}},
                           {2, 0, {7, 5}}, {2, 1, {5, 7}}, {2, 2, {5, 3}}, {2, 3, {3, 5}},
                           {3, 0, {5, 7}}, {3, 1, {3, 5}}, {3, 2, {7, 5}}, {3, 3, {5, 3}}};
    for (const auto& c : points) {
        chara->rotate = c.facing;
        EXPECT_EQ(chara->RelativePoint(c.r, 2), c.expected) << "facing " << c.facing << " r " << c.r;
    }
    const int turns[4][3] = {{2, 1, 3}, {0, 3, 2}, {3, 0, 1}, {1, 2, 0}}; // i = 1, 2, other
    for (int facing = 0; facing < 4; ++facing) {
        for (int i = 1; i <= 3; ++i) {
            chara->RotationObj2(facing);
            chara->RelatedRotationObj(i);
            EXPECT_EQ(chara->rotate, turns[facing][i - 1]) << facing << " turn " << i;
        }
    }
    for (int i : {1, 2}) {
        // Four quarter turns the same way end where they began; for i = 1 the facings run 3, 1, 0,
        // 2, 3.
        chara->RotationObj2(3);
        for (int n = 0; n < 4; ++n) {
            chara->RelatedRotationObj(i);
        }
        EXPECT_EQ(chara->rotate, 3);
    }
    // The x difference decides first, and y counts only when x is equal: (7, 1) is two cells off
    // in x and four in y, yet gives facing 2.
    const std::pair<Point2, int> faces[] = {{{7, 1}, 2}, {{4, 9}, 1}, {{5, 6}, 3}, {{5, 0}, 0}};
    for (const auto& [target, facing] : faces) {
        chara->RotationObj(target);
        EXPECT_EQ(chara->rotate, facing);
    }
    chara->RotationObj({5, 5});
    EXPECT_EQ(chara->rotate, 0);
}

TEST_F(MapObjectTest, EachFacingShowsItsPictureAndPlacesTheShadow) {
    // 7 is no facing and falls back to the picture of facing 1; it does not keep the one of facing
    // 3 shown just before.
    const std::pair<int, const char*> pictures[] = {
        {0, "pic/RU"}, {1, "pic/LU"}, {2, "pic/RB"}, {3, "pic/LB"}, {7, "pic/LU"}};
    for (const auto& [facing, picture] : pictures) {
        chara->RotationObj2(facing);
        EXPECT_EQ(chara->PlayerSprite->sprite(), picture);
    }
    // The size is set before the turn, because turning places the shadow, by size and facing
    // together.
    chara->objSize = MapObject::eSize::LLSize;
    chara->RotationObj2(3);
    EXPECT_EQ(chara->shadowObj->transform().localPosition(), vz::Vec3(0.07f, -1.82f, 1));
    chara->objSize = MapObject::eSize::sSize;
    chara->RotationObj2(0);
    EXPECT_EQ(chara->shadowObj->transform().localPosition(), vz::Vec3(-0.03f, -2.03f, 1));
}

TEST_F(MapObjectTest, AnEventMarkerShowsUntilTheFirstBalloonOrEvent) {
    // The map is built again with both rows, so the object is looked up anew rather than taken
    // from the fixture.
    WriteDatabase(ObjRow(1005, 109, 5, 5, 0, 1, 2) + ObjRow(1006, 109, 1, 1, 0, 1, 6));
    map->InitializeMapManager();
    MapObject* marked = MapObject::From(map->FindObject(1006));
    EXPECT_TRUE(marked->hasEvent);
    EXPECT_EQ(marked->rotate, 2);
    EXPECT_TRUE(marked->BalloonAnim->GetBool("haveEvent"));
    PlacePlayer(1, 3);
    marked->PreEvent();
    EXPECT_FALSE(marked->hasEvent);
    EXPECT_FALSE(marked->BalloonAnim->GetBool("haveEvent"));
    EXPECT_EQ(marked->rotate, 3); // towards the player
    EXPECT_EQ(marked->canMove, MapObject::eMove::denyMove);
}

TEST_F(MapObjectTest, ANewerBalloonSupersedesTheShownOne) {
    // Balloon 0 raises its own flag but leaves the general "balloon" flag down, while 9 raises
    // both.
    chara->StartCoroutine(chara->BalloonAnimation(0, 1.0f));
    EXPECT_TRUE(balloon->GetBool("surprised"));
    EXPECT_FALSE(balloon->GetBool("balloon"));
    Run(0.5);
    chara->StartCoroutine(chara->BalloonAnimation(9, 1.0f));
    EXPECT_FALSE(balloon->GetBool("surprised"));
    EXPECT_TRUE(balloon->GetBool("conceive"));
    EXPECT_TRUE(balloon->GetBool("balloon"));
    Run(0.6); // the first balloon's wait is over: the newer one keeps showing
    EXPECT_TRUE(balloon->GetBool("conceive"));
    // Now 1.6 s in, past the newer balloon's end at 0.5 + 1.0 = 1.5 s.
    Run(0.5);
    EXPECT_FALSE(balloon->GetBool("conceive"));
    EXPECT_FALSE(balloon->GetBool("balloon"));
    EXPECT_EQ(chara->CurrentBalloonCount, 0);
}

TEST_F(MapObjectTest, AStepListWalksThenTurnsThenFreesTheFacing) {
    chara->denyRotate = true;
    // The fields are kind, delay and arguments: after 0.5 s walk to (3, 4), then without delay
    // turn to facing 1. Spaces around a step are accepted. The checks at 0.45 and 0.55 s lie
    // either side of the delay.
    chara->StartCoroutine(chara->MoveOnEvent2({" 0:0.5:3:4 ", "2:0:1"}));
    Run(0.45);
    EXPECT_EQ(chara->state, MapObject::eStatus::Idle);
    Run(0.1);
    EXPECT_EQ(chara->state, MapObject::eStatus::Walk);
    EXPECT_FALSE(chara->denyRotate);
    Run(1.0);
    EXPECT_EQ(chara->currentGridPosition, Point2(3, 4));
    EXPECT_EQ(chara->rotate, 1);
    EXPECT_FALSE(chara->denyRotate);
    EXPECT_EQ(Cell(3, 4), 1005);
}

TEST_F(MapObjectTest, ARemoveStepClearsTheCellAndTheEntry) {
    chara->StartCoroutine(chara->MoveOnEvent2({"1:0.2"}));
    // From here the checks go through the map by id, since chara may no longer point to a live
    // object.
    Run(0.3);
    EXPECT_EQ(Cell(5, 5), 0);
    EXPECT_FALSE(map->objDic.contains(1005));
    EXPECT_EQ(map->FindObject(1005), nullptr);
}

TEST(StepCommandParse, FieldsAndNeighbourOrder) {
    struct Case {
        const char* text;
        bool ok;
        bool rivers;
        bool keepFacing;
    };
    // A fifth field of 1 turns rivers on when it is the last one, but with a speed after it the
    // meaning flips: 1 gives false and 0 gives true. A seventh field sets keepFacing, even when it
    // is no number. Rejected are a delay that is no number, a walk without its y and the unknown
    // kind 7.
    const Case cases[] = {{"0:0:1:2", true, false, false},        {"0:0:1:2:1", true, true, false},
                          {"0:0:1:2:1:0.3", true, false, false},  {"0:0:1:2:0:0.3", true, true, false},
                          {"0:0:1:2:1:0.3:x", true, false, true}, {"0:x:1:2", false, false, false},
                          {"0:0:1", false, false, false},         {"7:0", false, false, false}};
    for (const auto& c : cases) {
        const auto step = StepCommand::Parse(c.text);
        ASSERT_EQ(step.has_value(), c.ok) << c.text;
        if (step) {
            EXPECT_EQ(step->rivers, c.rivers) << c.text;
            EXPECT_EQ(step->keepFacing, c.keepFacing) << c.text;
        }
    }
    EXPECT_FLOAT_EQ(*StepCommand::Parse("0:0:1:2:1:0.3")->speed, 0.3f);
}

} // namespace
