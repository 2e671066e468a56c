// A start at any section of the real story installs every section on the way, as playing there would.
#include "MainSceneTestEnv.h"

#include "engine/core/Log.h"
#include "map/MapManager.h"
#include "shell/StartAnywhere.h"

using namespace mainscene;

namespace {

TEST(StartAnywhereParse, SectionAloneOrWithMapAndCell) {
    const auto plain = StartAnywhere::Parse("9");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->section, 9);
    EXPECT_FALSE(plain->map);
    const auto placed = StartAnywhere::Parse("14:112:3,4");
    ASSERT_TRUE(placed);
    EXPECT_EQ(std::tuple(placed->section, *placed->map, *placed->x, *placed->y), std::tuple(14, 112, 3, 4));
    for (const char* bad : {"", "x", "9:113", "9:113:3", "9:113:3:4", "-1", "99999999999"}) {
        EXPECT_FALSE(StartAnywhere::Parse(bad)) << bad;
    }
}

TEST_F(MainSceneTest, AStartAtSectionNineHasTheStreetsPeopleTheLiftAndTheChapter) {
    StartAnywhere::Request({9, {}, {}, {}});
    StartMain();
    Run(0.5);
    const SaveData& position = DataManager::LoadData;
    EXPECT_EQ(position.LastGameSection, 9);
    EXPECT_EQ(position.LastMapId, 113); // the street, where section 8's cat leads on
    EXPECT_EQ(position.LastGameChapter, 2);
    EXPECT_EQ(position.LastElevatorState, 3); // mended by the caretaker in section 2
    // Kai was placed on the street in section 6 and is still there.
    EXPECT_EQ(dbtest::Count(Db(), "CurrentMapObj", "objId = 1014 AND mapId = 113"), 1);
    ASSERT_NE(MapManager::Instance(), nullptr);
    EXPECT_NE(MapManager::Instance()->FindObject(1014), nullptr);
    // The opening's rows went when it moved the story on, as in play.
    EXPECT_EQ(dbtest::Count(Db(), "CurrentEvent", "eventId = -109 AND orderId = 0"), 0);
}

TEST_F(MainSceneTest, AStartWhereNoRouteLeadsIsANewGameWithOneLine) {
    vz::Log::Capture log;
    StartAnywhere::Request({4444, {}, {}, {}});
    StartMain();
    EXPECT_TRUE(log.Contains({"no way through the story leads to section 4444"}));
    EXPECT_TRUE(StartAnywhere::Route(4444).empty());
    EXPECT_EQ(StartAnywhere::Route(3).size(), 4u); // 0, 1, 2, 3
}

} // namespace
