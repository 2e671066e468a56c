#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Engine.h"
#include "settings/DisplayChoice.h"
#include "settings/GameConfig.h"
#include "settings/GameConfigMgr.h"
#include "support/TempDir.h"

namespace {

using Size = vz::Display::Size;

TEST(GameConfig, WritesTheThreeMembersInOrderAndReadsThemBack) {
    EXPECT_EQ(GameConfig{}.ToJson(), "{\n    \"FullScreenResolution\": -1,\n    \"WindowScreenResolution\": "
                                     "1,\n    \"FullScreen\": true\n}\n");
    for (const GameConfig c : {GameConfig{}, GameConfig{E_1920x1080_FS, E_960x540_WD, false},
                               GameConfig{E_3840x2160_FS, E_FULLSCREEN_HIGHEST, true}}) {
        // Starts with text in it, so the check below shows that a successful parse clears an old
        // message.
        std::string problem = "x";
        EXPECT_EQ(GameConfig::FromJson(c.ToJson(), &problem), c);
        EXPECT_EQ(problem, "");
    }
    // A leading byte-order mark, as some editors write it.
    EXPECT_EQ(GameConfig::FromJson("\xEF\xBB\xBF" + GameConfig{E_1600x900_FS, 2, false}.ToJson()),
              (GameConfig{E_1600x900_FS, 2, false}));
}

// Members are judged one by one, so a bad member does not cost the good ones. In the fifth case, 3
// and 13 are codes of the wrong mode and become 13 and 3, the same sizes in the right mode.
// 99999999999 does not fit a 32-bit int, and 1.5 is not whole, so both fall back to their
// defaults.
TEST(GameConfig, BadFilesGiveDefaultsOrTheNearestValidValueWithOneProblemLine) {
    struct Case {
        const char* text;
        GameConfig expected;
        const char* problemPart;
    };
    const Case cases[] = {
        {"not json", GameConfig{}, "not a JSON object"},
        {"[1, 2, 3]", GameConfig{}, "not a JSON object"},
        {R"({"FullScreenResolution": "11", "WindowScreenResolution": 2, "FullScreen": false})",
         GameConfig{-1, 2, false}, "FullScreenResolution is not a whole number"},
        {R"({"FullScreenResolution": 12, "WindowScreenResolution": 7, "FullScreen": true})",
         GameConfig{12, 1, true}, "WindowScreenResolution 7 is no resolution code"},
        {R"({"FullScreenResolution": 3, "WindowScreenResolution": 13, "FullScreen": 1})",
         GameConfig{13, 3, true}, "FullScreen is not true or false"},
        {R"({"FullScreenResolution": 99999999999, "WindowScreenResolution": 1.5})", GameConfig{},
         "FullScreen missing"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_EQ(GameConfig::FromJson(c.text, &problem), c.expected) << c.text;
        EXPECT_NE(problem.find(c.problemPart), std::string::npos) << c.text << " → " << problem;
        // The last case has three faults at once, and they still have to share a single line.
        EXPECT_EQ(problem.find('\n'), std::string::npos);
    }
}

// Sizes keep the 16:9 shape when they shrink. 2160 × 1440 is too tall for a 2560 × 1080 desktop
// and becomes 1920 × 1080, as 1080 × 16 / 9 = 1920. On 800 × 600 even 960 × 540 is too wide, so
// automatic gives 800 × 450. Shrinking a size the player chose counts as a problem; automatic does
// not.
TEST(DisplayChoice, WindowSizesAreClampedToTheDesktopAndAutomaticIsTheLargestThatFits) {
    struct Case {
        GameConfig config;
        Size desktop;
        DisplayChoice expected;
        bool problem;
    };
    const Case cases[] = {
        {{-1, E_1280x720_WD, false}, {1920, 1080}, {false, {1280, 720}}, false},
        {{-1, E_1920x1080_WD, false}, {1920, 1080}, {false, {1920, 1080}}, false},
        {{-1, E_3840x2160_WD, false}, {1920, 1080}, {false, {1920, 1080}}, true},
        {{-1, E_2160x1440_WD, false}, {2560, 1080}, {false, {1920, 1080}}, true},
        {{-1, E_FULLSCREEN_HIGHEST, false}, {1366, 768}, {false, {1280, 720}}, false},
        {{-1, E_FULLSCREEN_HIGHEST, false}, {800, 600}, {false, {800, 450}}, false},
        // Full screen keeps the windowed size for when the player leaves it.
        {{E_960x540_FS, E_1600x900_WD, true}, {1920, 1080}, {true, {1600, 900}}, false},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_EQ(ChooseDisplay(c.config, c.desktop, &problem), c.expected) << c.config.ToJson();
        EXPECT_EQ(!problem.empty(), c.problem) << problem;
    }
}

// The manager is a singleton and keeps its configuration from one test to the next, so tests
// assign gameConfig before relying on it.
class GameConfigMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        vz::Paths::SetDataDir(dir.path());
        vz::Display::ResetStandIn();
    }
    vz::test::TempDir dir;
    vz::Engine engine;
};

TEST_F(GameConfigMgrTest, NoFileGivesDefaultsAndSavingWritesAFileThatLoadsBack) {
    GameConfigMgr& mgr = GameConfigMgr::Instance();
    EXPECT_EQ(&GameConfigMgr::Instance(), &mgr);
    // Values other than the defaults show that loading without a file really resets the members.
    mgr.gameConfig = GameConfig{E_1280x720_FS, E_960x540_WD, false};
    mgr.LoadConfig();
    EXPECT_EQ(mgr.gameConfig, GameConfig{});
    mgr.gameConfig = GameConfig{E_1280x720_FS, E_960x540_WD, false};
    ASSERT_TRUE(mgr.SaveConfig());
    // Saving goes through a temporary file, which must be gone once the save has succeeded.
    EXPECT_FALSE(std::filesystem::exists(vz::TemporaryFileFor(GameConfigMgr::ConfigFile())));
    mgr.gameConfig = GameConfig{};
    mgr.LoadConfig();
    EXPECT_EQ(mgr.gameConfig, (GameConfig{E_1280x720_FS, E_960x540_WD, false}));
}

TEST_F(GameConfigMgrTest, ApplyingPutsTheWindowIntoTheChosenModeAndTheToggleKeepsBothResolutions) {
    vz::Display::SetStandInDesktop({1920, 1080});
    GameConfigMgr& mgr = GameConfigMgr::Instance();
    mgr.gameConfig = GameConfig{E_1600x900_FS, E_960x540_WD, false};
    mgr.ApplyConfig();
    EXPECT_FALSE(vz::Display::IsFullScreen());
    EXPECT_EQ(vz::Display::WindowSize(), (Size{960, 540}));

    mgr.ToggleFullScreen();
    EXPECT_TRUE(vz::Display::IsFullScreen());
    // Full screen covers the desktop, so the size is 1920 × 1080 although the stored full-screen
    // choice is 1600 × 900. Leaving it brings back the windowed 960 × 540.
    EXPECT_EQ(vz::Display::WindowSize(), (Size{1920, 1080}));
    mgr.ToggleFullScreen();
    EXPECT_FALSE(vz::Display::IsFullScreen());
    EXPECT_EQ(vz::Display::WindowSize(), (Size{960, 540}));
    // Each toggle was stored, with both resolutions as they were.
    mgr.LoadConfig();
    EXPECT_EQ(mgr.gameConfig, (GameConfig{E_1600x900_FS, E_960x540_WD, false}));
}

} // namespace
