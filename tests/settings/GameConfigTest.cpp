#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputDispatcher.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Engine.h"
#include "settings/DisplayChoice.h"
#include "settings/GameConfig.h"
#include "settings/GameConfigMgr.h"
#include "settings/SettingsComponents.h"
#include "support/TempDir.h"

namespace {

using Size = vz::Display::Size;

TEST(GameConfig, WritesTheThreeMembersInOrderAndReadsThemBack) {
    // The exact text is compared, so member order, the four-space indent and the final newline are
    // part of the format.
    EXPECT_EQ(GameConfig{}.ToJson(), "{\n    \"FullScreenResolution\": -1,\n    \"WindowScreenResolution\": "
                                     "1,\n    \"FullScreen\": true\n}\n");
    for (const GameConfig c : {GameConfig{}, GameConfig{E_1920x1080_FS, E_960x540_WD, false},
                               GameConfig{E_3840x2160_FS, E_FULLSCREEN_HIGHEST, true}}) {
        // Starts non-empty so that the check below proves a clean read clears the string, not
        // merely that it leaves it alone.
        std::string problem = "x";
        EXPECT_EQ(GameConfig::FromJson(c.ToJson(), &problem), c);
        EXPECT_EQ(problem, "");
    }
    // A dragged window size follows the three members; a file without one reads as before.
    GameConfig dragged{E_1920x1080_FS, E_960x540_WD, false};
    dragged.SetDraggedSize(1100, 650);
    // The two window members are written only once a dragged size is set; the default text above
    // has three members, this one five.
    EXPECT_EQ(dragged.ToJson(),
              "{\n    \"FullScreenResolution\": 13,\n    \"WindowScreenResolution\": 0,\n    "
              "\"FullScreen\": false,\n    \"WindowWidth\": 1100,\n    \"WindowHeight\": 650\n}\n");
    std::string problem = "x";
    EXPECT_EQ(GameConfig::FromJson(dragged.ToJson(), &problem), dragged);
    EXPECT_EQ(problem, "");
    // A leading byte-order mark, as some editors write it.
    EXPECT_EQ(GameConfig::FromJson("\xEF\xBB\xBF" + GameConfig{E_1600x900_FS, 2, false}.ToJson()),
              (GameConfig{E_1600x900_FS, 2, false}));
}

TEST(GameConfig, BadFilesGiveDefaultsOrTheNearestValidValueWithOneProblemLine) {
    struct Case {
        const char* text;
        GameConfig expected;
        const char* problemPart;
    };
    // A bad value falls back alone: 7 is no code, so the window gets its default 1 while the valid
    // 12 beside it stays. A code valid for the other mode is exchanged, not refused: 3 in the
    // full-screen member reads as 13, and 13 in the window member as 3.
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
        // A broken dragged size is dropped; the rest of the file stands.
        {R"({"FullScreenResolution": -1, "WindowScreenResolution": 2, "FullScreen": false, "WindowWidth": 900})",
         GameConfig{-1, 2, false}, "not two whole numbers"},
        {R"({"FullScreenResolution": -1, "WindowScreenResolution": 2, "FullScreen": false,
             "WindowWidth": "900", "WindowHeight": 600})",
         GameConfig{-1, 2, false}, "not two whole numbers"},
        {R"({"FullScreenResolution": -1, "WindowScreenResolution": 2, "FullScreen": false,
             "WindowWidth": 40, "WindowHeight": 30})",
         GameConfig{-1, 2, false}, "40x30 window is out of range"},
        {R"({"FullScreenResolution": -1, "WindowScreenResolution": 2, "FullScreen": false,
             "WindowWidth": 99999999999, "WindowHeight": -5})",
         GameConfig{-1, 2, false}, "99999999999x-5 window is out of range"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_EQ(GameConfig::FromJson(c.text, &problem), c.expected) << c.text;
        EXPECT_NE(problem.find(c.problemPart), std::string::npos) << c.text << " → " << problem;
        // Several faults in one file still give a single line, as in the row with an oversized
        // number, a fraction and a missing member.
        EXPECT_EQ(problem.find('\n'), std::string::npos);
    }
}

TEST(DisplayChoice, WindowSizesAreClampedToTheDesktopAndAutomaticIsTheLargestThatFits) {
    struct Case {
        GameConfig config;
        Size desktop;
        DisplayChoice expected;
        bool problem;
    };
    // A listed size that is too large in either direction gives way with a problem: 2160x1440 fits
    // the width of 2560x1080 but not its height, so 1920x1080 is taken. The automatic choice
    // shrinks silently: 1366x768 gives 1280x720, and 800x600, too narrow even for 960x540, gives
    // the full width at 16:9, 800 * 9 / 16 = 450.
    const Case cases[] = {
        {{-1, E_1280x720_WD, false}, {1920, 1080}, {false, {1280, 720}}, false},
        {{-1, E_1920x1080_WD, false}, {1920, 1080}, {false, {1920, 1080}}, false},
        {{-1, E_3840x2160_WD, false}, {1920, 1080}, {false, {1920, 1080}}, true},
        {{-1, E_2160x1440_WD, false}, {2560, 1080}, {false, {1920, 1080}}, true},
        {{-1, E_FULLSCREEN_HIGHEST, false}, {1366, 768}, {false, {1280, 720}}, false},
        {{-1, E_FULLSCREEN_HIGHEST, false}, {800, 600}, {false, {800, 450}}, false},
        // Full screen keeps the windowed size for when the player leaves it.
        {{E_960x540_FS, E_1600x900_WD, true}, {1920, 1080}, {true, {1600, 900}}, false},
        // A dragged size wins over the code, and is fitted to the desktop like one.
        {{-1, E_1280x720_WD, false, 1000, 700}, {1920, 1080}, {false, {1000, 700}}, false},
        {{-1, E_FULLSCREEN_HIGHEST, true, 1000, 700}, {1920, 1080}, {true, {1000, 700}}, false},
        {{-1, E_1280x720_WD, false, 2500, 1200}, {1920, 1080}, {false, {1920, 1080}}, true},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_EQ(ChooseDisplay(c.config, c.desktop, &problem), c.expected) << c.config.ToJson();
        // A problem is reported exactly when the row says the wish could not be met; an automatic
        // size that had to be small is no problem.
        EXPECT_EQ(!problem.empty(), c.problem) << problem;
    }
}

// GoogleTest builds a new fixture for each test, so each has its own directory, but the manager's
// settings outlive the fixture.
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
    // Values other than the defaults, so that loading without a file visibly has to replace them.
    mgr.gameConfig = GameConfig{E_1280x720_FS, E_960x540_WD, false};
    mgr.LoadConfig();
    EXPECT_EQ(mgr.gameConfig, GameConfig{});
    mgr.gameConfig = GameConfig{E_1280x720_FS, E_960x540_WD, false};
    ASSERT_TRUE(mgr.SaveConfig());
    // Saving goes through a temporary file, which must be gone once the save has succeeded.
    EXPECT_FALSE(std::filesystem::exists(vz::TemporaryFileFor(GameConfigMgr::ConfigFile())));
    // Wipes the settings in memory, so the values compared below can only come from the file.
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
    // In full screen the window takes the desktop's size, although the stored full-screen code is
    // for 1600x900.
    EXPECT_EQ(vz::Display::WindowSize(), (Size{1920, 1080}));
    mgr.ToggleFullScreen();
    EXPECT_FALSE(vz::Display::IsFullScreen());
    EXPECT_EQ(vz::Display::WindowSize(), (Size{960, 540}));
    // Each toggle was stored, with both resolutions as they were.
    mgr.LoadConfig();
    // Had no toggle been stored, the load would find no file and give the defaults, with full
    // screen on.
    EXPECT_EQ(mgr.gameConfig, (GameConfig{E_1600x900_FS, E_960x540_WD, false}));
}

// The player drags the window's edge: the window has a new size and the size change comes through
// the engine's platform events, as the event pump delivers it.
TEST_F(GameConfigMgrTest, ADraggedWindowSizeIsKeptForTheNextStartButFullScreenIsNot) {
    vz::Display::SetStandInDesktop({1920, 1080});
    vz::Input::Reset();
    vz::InputDispatcher dispatcher;
    vz::InputQueue queue;
    vz::PlatformEvents platform;
    // Plays one size change. For a drag the display gets the new size before the event arrives;
    // otherwise only the event is sent, as the program has already set the size itself.
    const auto sizeChanged = [&](Size to, bool byThePlayer) {
        if (byThePlayer) {
            vz::Display::SetWindowSize(to);
        }
        platform.resized = vz::WindowSize{to.width, to.height};
        dispatcher.Dispatch(queue, platform);
        // Without this the next dispatch would deliver the same resize again.
        platform.Clear();
    };
    GameConfigMgr& mgr = GameConfigMgr::Instance();
    mgr.gameConfig = GameConfig{E_FULLSCREEN_HIGHEST, E_1280x720_WD, false};
    mgr.ApplyConfig();
    sizeChanged({1280, 720}, false); // the program's own size change is no drag
    EXPECT_FALSE(mgr.gameConfig.HasDraggedSize());

    sizeChanged({1000, 700}, true);
    // A second drag replaces the first, so 1000x700 must not turn up again below.
    sizeChanged({1111, 666}, true);
    // Full screen and back: the desktop's size is not kept, the dragged one comes back.
    mgr.ToggleFullScreen();
    sizeChanged({1920, 1080}, false);
    mgr.ToggleFullScreen();
    EXPECT_EQ(vz::Display::WindowSize(), (Size{1111, 666}));
    sizeChanged({1111, 666}, false);

    SaveDisplayConfigOnQuit();
    // Settings and display are both reset to act out a new start, leaving the file as the only
    // source of the dragged size.
    mgr.gameConfig = GameConfig{};
    vz::Display::ResetStandIn();
    mgr.LoadConfig();
    GameConfig expected{E_FULLSCREEN_HIGHEST, E_1280x720_WD, false};
    expected.SetDraggedSize(1111, 666);
    EXPECT_EQ(mgr.gameConfig, expected);
    mgr.ApplyConfig();
    EXPECT_EQ(vz::Display::WindowSize(), (Size{1111, 666}));

    sizeChanged({200, 100}, true); // shrunk to a sliver: the listed size next time
    // The sliver also discards the 1111x666 kept earlier, rather than leaving it in force.
    EXPECT_FALSE(mgr.gameConfig.HasDraggedSize());
}

} // namespace
