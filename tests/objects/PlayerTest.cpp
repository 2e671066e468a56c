/*
 * Tests the player from tap to result: the conversion of a screen position into a cell offset, the
 * walk, queued taps, cursors and the event at the goal, along with appearance changes and a
 * character that walks by itself. A test builds the map from its own rows, places the player and
 * then taps through GetTouchPoint, which measures the cell from the player's current grid
 * position. Walks advance only through Run, while cursors and re-planning by a second tap show at
 * once. The host records the calls that reach events.
 */
#include "engine/render/SpriteRenderer.h"
#include "map/MapTestWorld.h"
#include "objects/Character.h"
#include "objects/GetTouchPoint.h"

#include <cstdlib>
#include <limits>

using maptest::MapTestWorld;

namespace {

class PlayerTest : public MapTestWorld {
protected:
    // Has to run before PlacePlayer and TapCell: it builds the map and creates the touch
    // component, which is null until then.
    void Build(const std::string& rows) {
        WriteFloor(109, 8, 8);
        WriteDatabase(rows);
        map->InitializeMapManager();
        touch = vz::GameObject::Create("Touch")->AddComponent<GetTouchPoint>();
    }
    /// A tap `a` cells along x and `b` along y from the player on a 1920 × 1080 screen.
    void TapCell(int a, int b) {
        // Inverse of the tap formula: dx - dy = a, -(dx + dy) = b.
        const double dx = (a - b) / 2.0;
        const double dy = (-a - b) / 2.0;
        // The unit is a tenth of the height, 108 px, and y counts upwards here. TapCell(4, 0)
        // gives dx = 2 and dy = -2, a tap near (1331.5, 324), to the right and below the centre.
        touch->OnTouchRelease({static_cast<float>(960 + dx * 108 * 1.72), static_cast<float>(540 + dy * 108)},
                              1920, 1080);
    }
    GetTouchPoint* touch = nullptr;
};

TEST(TapToCell, FormulaOnAFullHdScreen) {
    // 93 / (108 * 1.72) is just over 0.5 and 54 / 108 is 0.5, so the difference rounds to 0 and
    // the negated sum to -1.
    EXPECT_EQ(GetTouchPoint::TapToCell({960 + 93, 540 + 54}, 1920, 1080), Point2(0, -1));
    EXPECT_EQ(GetTouchPoint::TapToCell({960, 540}, 1920, 1080), Point2(0, 0));
    EXPECT_EQ(GetTouchPoint::TapToCell({960, 540 - 108}, 1920, 1080), Point2(1, 1));
    EXPECT_EQ(GetTouchPoint::TapToCell({960, 540}, 1920, 5), Point2(0, 0)); // no unit: no crash
    // Positions no screen has (a script's 1e30, a NaN from a broken camera) give a far-off cell.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const vz::Vec2 far : {vz::Vec2{1e30f, 0}, vz::Vec2{0, -1e30f}, vz::Vec2{nan, nan}}) {
        const Point2 cell = GetTouchPoint::TapToCell(far, 1920, 1080);
        // Widened before abs, since the absolute value of the smallest int does not fit in an int,
        // nor might the sum.
        EXPECT_GE(std::abs(static_cast<long long>(cell.x)) + std::abs(static_cast<long long>(cell.y)),
                  1000000);
    }
}

TEST_F(PlayerTest, AppearancesFollowTheTable) {
    Build("");
    PlacePlayer(3, 3, 2);
    player->charaImages.clear();
    for (int n = 0; n <= 22; ++n) {
        for (const char* f : {"DL", "UL", "DR", "UR"}) {
            // Four pictures per appearance in a fixed order, so picture f of appearance n has
            // index 4n + f; "Player/10/DR" is number 42.
            player->charaImages.push_back("Player/" + std::to_string(n) + "/" + f);
        }
    }
    vz::GameObject* picture = player->gameObject().FindChild("ImageWrap/Player");
    vz::GameObject* shadow = player->gameObject().FindChild("ImageWrap/shadow");
    auto placement = [&] {
        return std::make_tuple(picture->transform().localPosition(), picture->transform().localScale(),
                               playerBody->objSize, shadow->transform().localPosition());
    };
    player->ChangeImage(0);
    const auto zero = placement();
    player->ChangeImage(17);
    EXPECT_EQ(playerBody->objSize, MapObject::eSize::LLSize);
    EXPECT_EQ(picture->transform().localPosition(), vz::Vec3(-0.04f, -0.08f, 0));
    // Coming from 17, which shifts and resizes the picture, an ordinary appearance must restore
    // each of the compared values, not add to them.
    player->ChangeImage(10);
    EXPECT_EQ(placement(), zero);
    EXPECT_EQ(playerBody->PlayerSprite->sprite(), "Player/10/DR"); // facing 2 kept
    EXPECT_EQ(playerBody->LUSprite, "Player/10/UL");
    player->ChangeImage(2);
    EXPECT_EQ(DataManager::LoadData.LastShape, 2);
    // Appearance 2 hides the picture and its shadow; the next change has to switch them on again.
    EXPECT_FALSE(picture->activeSelf());
    EXPECT_FALSE(shadow->activeSelf());
    EXPECT_EQ(placement(), zero);
    player->ChangeImage(1);
    EXPECT_TRUE(picture->activeSelf());
    EXPECT_EQ(playerBody->objSize, MapObject::eSize::sSize);
}

TEST_F(PlayerTest, ABlockedCharacterRetriesAfterThreeSeconds) {
    Build(ObjRow(1002, 109, 1, 1, 0, 1, 3, 1, 4, 1));
    MapObject* chara = MapObject::From(map->FindObject(1002));
    EXPECT_FLOAT_EQ(chara->moveSpeed, 0.4f);
    EXPECT_EQ(chara->state, MapObject::eStatus::Idle); // the first try waits a frame
    map->LayerSetOnMapManager({4, 1}, 1, 0);           // its goal is taken
    Run(0.05);
    EXPECT_EQ(chara->state, MapObject::eStatus::Idle);
    // Freeing the goal does not wake the character. Its first try came one frame in, so the retry
    // falls just after 3.0 s, between the checks at 2.95 and 3.05 s.
    map->LayerSetOnMapManager({4, 1}, 0, 0);
    Run(2.9);
    EXPECT_EQ(chara->state, MapObject::eStatus::Idle);
    Run(0.1);
    EXPECT_EQ(chara->state, MapObject::eStatus::Walk);
    // 3 * 0.4 s of steps and 2 * 0.5 s of pauses make 2.2 s, just inside this wait.
    Run(2.3); // three 0.4 s steps with 0.5 s pauses
    EXPECT_EQ(chara->currentGridPosition, Point2(4, 1));
    Run(0.6); // arrived, it heads back at once
    EXPECT_EQ(chara->currentGridPosition, Point2(3, 1));
}

TEST_F(PlayerTest, ATapDuringAWalkReplansWhenTheStepEndsASecondTapAtOnce) {
    Build("");
    PlacePlayer(0, 0);
    TapCell(4, 0);
    ASSERT_EQ(playerBody->state, MapObject::eStatus::Walk);
    // The grid position changes when a step begins, not when it ends, so the next tap already
    // counts from (1, 0).
    EXPECT_EQ(playerBody->currentGridPosition, Point2(1, 0));
    TapCell(0, 3); // from (1, 0): goal (1, 3), once the step into (1, 0) ends
    EXPECT_TRUE(playerBody->insertEvent);
    EXPECT_EQ(playerBody->moveClass->Path().back(), Point2(4, 0));
    Run(0.2);
    EXPECT_FALSE(playerBody->insertEvent);
    EXPECT_EQ(playerBody->moveClass->Path().back(), Point2(1, 3));

    TapCell(2, 0); // queued ...
    // Read before the second tap, because the new walk may move the grid position on as soon as it
    // starts.
    const Point2 at = playerBody->currentGridPosition;
    TapCell(3, 0); // ... and a second tap re-plans at once
    EXPECT_FALSE(playerBody->insertEvent);
    EXPECT_EQ(playerBody->moveClass->Path().back(), Point2(at.x + 3, at.y));
}

TEST_F(PlayerTest, TappingAnObjectWalksToItsStandInAndRunsItsEvent) {
    // Object 10020 at (0, 4) stands in for 1002: the player stops beside it at (0, 3) and faces it
    // along +y, yet the event that runs is that of the tapped 1002.
    Build(ObjRow(1002, 109, 3, 0, 0, 1) + ObjRow(10020, 109, 0, 4, 1, 2));
    PlacePlayer(0, 0);
    TapCell(3, 0);
    Run(1.5);
    EXPECT_EQ(playerBody->currentGridPosition, Point2(0, 3));
    EXPECT_EQ(playerBody->rotate, 3);
    EXPECT_EQ(host.calls.back(), "Execute 1002");
}

TEST_F(PlayerTest, TapsOnBlockedOutsideOrOwnCellsOnlyShowTheCursor) {
    Build("");
    PlacePlayer(0, 0);
    map->LayerSetOnMapManager({1, 0}, 5, 0);
    map->LayerSetOnMapManager({0, 1}, 101, 0);
    // The cursor depends on the tapped cell: occupied or off the map, the player's own, or free.
    // (2, 2) gets the walk cursor although both neighbours of the player's corner carry a layer
    // value.
    const std::pair<Point2, const char*> taps[] = {
        {{1, 0}, "HexBlocked"}, {{-1, 0}, "HexBlocked"}, {{0, 0}, "HexLook"}, {{2, 2}, "HexWalk"}};
    for (const auto& [cell, cursor] : taps) {
        TapCell(cell.x, cell.y);
        EXPECT_EQ(Count(cursor), 1) << cursor;
        EXPECT_EQ(vz::GameObject::Find(cursor)->transform().position(), MapManager::MarkerPosition(cell, 0));
        // Drops any walk the tap began; otherwise the next tap would be queued behind it and
        // measured from another cell.
        playerBody->moveClass.reset();
        playerBody->state = MapObject::eStatus::Idle;
        PlacePlayer(0, 0);
        Run(1.01);
        EXPECT_EQ(Count(cursor), 0);
    }
}

TEST_F(PlayerTest, ATapWhileAnEventRunsGoesToTheEvent) {
    Build("");
    PlacePlayer(0, 0);
    host.eventRunning = true;
    TapCell(2, 0);
    EXPECT_EQ(host.calls.back(), "touch to event");
    EXPECT_EQ(playerBody->state, MapObject::eStatus::Idle);
    EXPECT_EQ(Count("HexWalk"), 0);
    // The drag is set before the event flag is cleared, so it alone is what stops the second tap.
    player->eJoyStickMoveState = Player::eJoyStickMove::Drag;
    host.eventRunning = false;
    TapCell(2, 0);
    EXPECT_EQ(playerBody->state, MapObject::eStatus::Idle);
    player->eJoyStickMoveState = Player::eJoyStickMove::Idle;
    player->UpdatePlayerPosition();
    // Neither tap moved the player, so the position in the save data has column 0.
    EXPECT_EQ(DataManager::LoadData.LastGridPositionX, 0);
}

} // namespace
