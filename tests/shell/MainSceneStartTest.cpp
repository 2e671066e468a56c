// Start-up of the main scene: new game, resume and interlude, on the built scene and databases.
#include "MainSceneTestEnv.h"

#include "engine/render/SpriteRenderer.h"
#include "events/EventManager.h"
#include "map/MapManager.h"
#include "objects/MapObject.h"
#include "state/DBManager.h"

#include <filesystem>
#include <string>

using namespace mainscene;
using dbtest::Count;

namespace {

// Looks the button up afresh on each call, so no pointer outlives a scene. The scene must have
// been started, as the result of the lookup is used directly.
vz::Animator* ShareButton() {
    return vz::GameObject::Find("MenuCanvas/ShareButtonMini")->GetComponent<vz::Animator>();
}

// Seeds memory and store with an old game's values, then checks that the new game replaced them in
// both places, built the player and the first room from them, and began the opening event.
TEST_F(MainSceneTest, NewGameOnAFreshInstallInstallsSectionZeroAndRunsTheOpening) {
    StartMain([] {
        CurrentState::IsNewGame = true;
        // Left over from an earlier game: the new game puts all of it back.
        SaveData& p = DataManager::LoadData;
        p.LastGameSection = 0;
        p.LastMapId = 110;
        p.LastGridPositionX = 2;
        p.LastRotate = 3;
        p.LastGameChapter = 4;
        p.LastElevatorState = 2;
        p.IsInterlude = true;
        DataManager::SaveCurrentData(); // as the earlier game last wrote it
    });
    // The new position is on disk with the tables it belongs to, before any event ends.
    const auto stored = SaveData::FromJson(nlohmann::json::parse(store->GetString("SaveData")));
    // Read from the store first: memory alone could be right while the disk still held map 110 and
    // chapter 4.
    EXPECT_EQ(stored.LastMapId, 109);
    EXPECT_EQ(stored.LastGameChapter, 1);
    EXPECT_FALSE(stored.IsInterlude);
    const SaveData& p = DataManager::LoadData;
    EXPECT_EQ(p.LastMapId, 109);
    EXPECT_EQ(p.LastGameChapter, 1);
    EXPECT_EQ(p.LastElevatorState, 0);
    EXPECT_FALSE(p.IsInterlude);
    EXPECT_EQ(p.LastMapTitle, "灯台の客室");
    EXPECT_EQ(MapManager::Instance()->layer.MapTitle(), "灯台の客室");

    MapObject* body = MapObject::PlayerMapObject();
    ASSERT_NE(body, nullptr);
    // The leftover column 2 and rotation 3 would show here if the old position had survived.
    EXPECT_EQ(body->currentGridPosition, (Point2{5, 5}));
    EXPECT_EQ(body->rotate, 0);
    EXPECT_EQ(body->objId, 1000);
    EXPECT_EQ(body->objName, "プレイヤー");

    // Section 0's rows only: the opening's event rows and the objects of the first room.
    EXPECT_GT(Count(Db(), "CurrentEvent", "eventId = -109"), 0);
    EXPECT_GT(Count(Db(), "CurrentMapObj", "mapId = 109"), 0);
    // The entry event carries the negated map number, so map 109 runs event -109.
    EXPECT_EQ(EventManager::Instance()->runTileId, -109);
    EXPECT_FALSE(SoundManager::Instance()->playBGM);
    EXPECT_FALSE(EventManager::Instance()->LoadGameFadeTime);
    Run(2.0);
    // A resumed game shows this effect after 1.55 s, so its absence after 2 s means that it is
    // held back during the opening, not merely late.
    EXPECT_NE(ShareButton()->CurrentState(), "TapEffect");
    for (int i = 0; i < UtilManager::SLOT_COUNT; ++i) {
        EXPECT_EQ(SlotLabel(i, "Title"), "データなし");
    }
}

TEST_F(MainSceneTest, ResumeWithMusicSevenFadesInAndShowsTheTapEffectWithoutAnEvent) {
    StartMain([] {
        DataManager::LoadData.LastMusic = 7;
        DataManager::LoadData.LastGridPositionX = 4;
    });
    SoundManager* sound = SoundManager::Instance();
    EXPECT_TRUE(sound->playBGM);
    EXPECT_EQ(sound->usingCom, SoundManager::eUsingCom::main); // nothing played before: no cross-fade
    EXPECT_EQ(DataManager::LoadData.LastMusic, 7);
    // The flag is set at the start of a resume and must be cleared again by the time the tap
    // effect shows, which is checked below.
    EXPECT_TRUE(EventManager::Instance()->LoadGameFadeTime);
    EXPECT_EQ(EventManager::Instance()->state, EventManager::eStatus::Idle);
    // Only the column was changed to 4; the row 5 is the one the test data already had.
    EXPECT_EQ(MapObject::PlayerMapObject()->currentGridPosition, (Point2{4, 5}));

    Run(1.55);
    EXPECT_EQ(ShareButton()->CurrentState(), "TapEffect");
    EXPECT_FALSE(EventManager::Instance()->LoadGameFadeTime);
    EXPECT_EQ(EventManager::Instance()->runTileId, 0);
}

// Starts the scene once for each level file, so a newly added map is covered without touching this
// test.
TEST_F(MainSceneTest, EveryMapOfTheGameShowsItsPicture) {
    int maps = 0;
    for (const auto& file :
         std::filesystem::directory_iterator(std::string(VZ_BINARY_DIR) + "/assets/Levels")) {
        if (file.path().extension() != ".tmx") {
            continue;
        }
        // The file's stem is the map number: 109.tmx gives 109 and the object MapImage_109. A
        // level file whose name does not begin with a number makes stoi throw and fails the test.
        const int id = std::stoi(file.path().stem().string());
        SCOPED_TRACE(id);
        ++maps;
        StartMain([id] { DataManager::LoadData.LastMapId = id; });
        vz::GameObject* picture = vz::GameObject::Find("MapImage_" + std::to_string(id));
        ASSERT_NE(picture, nullptr);
        EXPECT_NE(picture->GetComponentInChildren<vz::SpriteRenderer>(), nullptr);
        engine.world().Clear();
    }
    // Keeps the test from passing when the folder holds no level files and the loop checked
    // nothing.
    EXPECT_GT(maps, 0);
}

// An interlude start combines the other two: the entry event runs with no fade, as in a new game,
// yet the tap effect appears, as in a resume.
TEST_F(MainSceneTest, ASlotSavedInAnInterludeStartsWithTheEntryEventAndNoFadeIn) {
    StartMain([] {
        DataManager::LoadData.IsInterlude = true;
        DataManager::LoadData.LastShape = 3;
        // What the slot load copied in: the section's rows.
        DBManager rows;
        rows.InstallSectionEventRows(0);
        rows.InstallSectionMapObjRows();
    });
    EXPECT_FALSE(EventManager::Instance()->LoadGameFadeTime);
    EXPECT_EQ(EventManager::Instance()->runTileId, -109);
    // The stored shape 3 selects the sprite folder, which shows that the saved value reached the
    // player object.
    EXPECT_NE(MapObject::PlayerMapObject()->LBSprite.find("Player/3/"), std::string::npos);
    Run(1.55);
    EXPECT_EQ(ShareButton()->CurrentState(), "TapEffect");
}

} // namespace
