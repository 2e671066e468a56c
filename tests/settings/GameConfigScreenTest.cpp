/*
 * Works the settings screen the way a player does, through its toggle, list and buttons, and
 * checks what reaches the edited copy, the stored configuration, the saved file and the display.
 * The configuration manager, the language data, the resource root and the display are shared by
 * the whole program, so the fixture sets them up again for each test. A test puts a configuration
 * into the manager before opening the screen, since the screen starts from what it finds there.
 * One test takes the keyboard route to the same full-screen setting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "settings/GameConfigController.h"
#include "settings/GameConfigMgr.h"
#include "settings/SettingsComponents.h"
#include "shell/DesktopKeys.h"
#include "shell/PlayerInputMap.h"
#include "state/DataManager.h"
#include "support/TempDir.h"

namespace {

using Size = vz::Display::Size;

// The real settings screen from its prefab, on a stand-in 1920 × 1080 display.
class GameConfigScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        vz::RegisterAnimComponents();
        vz::RegisterUiComponents();
        RegisterSettingsComponents();
        vz::Animator::Install(engine);
        vz::Resources::SetRoot(VZ_SOURCE_DIR "/assets");
        vz::Resources::ClearCache();
        vz::Paths::SetDataDir(dir.path());
        vz::UiSystem::SetScreenSize(1280, 720);
        vz::Display::ResetStandIn();
        // The modes include 800 × 600, which the expected list leaves out, and lack 960 × 540,
        // which it contains. The screen's list is therefore not a copy of the display's modes.
        vz::Display::SetStandInDesktop({1920, 1080}, {{1920, 1080}, {800, 600}, {1280, 720}, {1600, 900}});
        DataManager::LoadDataOnDLC = SaveDataOnDLC{};
        vz::DeviceInfo::SetLanguageOverride("ja_JP");
    }
    // Both settings hold for the whole process and would carry over into the tests that follow.
    void TearDown() override {
        vz::Resources::SetRoot("assets");
        vz::DeviceInfo::ClearOverrides();
    }

    // Stores the configuration first because the screen takes its starting values from the
    // manager. Opening again returns the same screen object, so references from an earlier call
    // stay usable.
    GameConfigController& Open(GameConfig config) {
        GameConfigMgr::Instance().gameConfig = config;
        GameConfigController* screen = GameConfigController::Open();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    static vz::Dropdown& List(GameConfigController& s) { return *s.DrpResolution.Get(); }
    // Advances the engine in steps of a sixtieth of a second, so 0.5 means about 30 steps. No real
    // time passes.
    void Frames(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            engine.Step(1.0 / 60);
        }
    }

    vz::test::TempDir dir;
    vz::Engine engine;
};

TEST_F(GameConfigScreenTest, ListsAutomaticThenTheSizesThatFitAndSelectsTheStoredChoice) {
    GameConfigController& screen = Open(GameConfig{});
    const std::vector<std::string> labels{"自動調整", "960 X 540", "1280 X 720", "1600 X 900", "1920 X 1080"};
    EXPECT_EQ(List(screen).options, labels);
    EXPECT_EQ(List(screen).value(), 0); // full screen, automatic
    EXPECT_TRUE(screen.TglFullScreen->isOn());
    // Keys are the list row minus one and values are resolution ids. Row 0, automatic, is key -1
    // with id -1; row 2, 1280 × 720, is key 1 with id 11. In window mode the same key leads to the
    // window id instead.
    EXPECT_EQ(screen.resIdDictionary, (std::map<int, int>{{-1, -1}, {0, 10}, {1, 11}, {2, 12}, {3, 13}}));

    screen.OnBtnClose();
    GameConfigController& windowed = Open(GameConfig{-1, E_1280x720_WD, false});
    EXPECT_EQ(&windowed, &screen);
    EXPECT_EQ(List(windowed).value(), 2);
    EXPECT_EQ(windowed.resIdDictionary.at(1), E_1280x720_WD);
}

TEST_F(GameConfigScreenTest, SwitchingTheToggleKeepsTheOtherModesChoice) {
    // The two modes keep separate choices: 1600 × 900 is row 3 and 1920 × 1080 is row 4. Each
    // switch of the toggle must select the row that belongs to the mode now shown.
    GameConfigController& screen = Open(GameConfig{E_1600x900_FS, E_1920x1080_WD, true});
    EXPECT_EQ(List(screen).value(), 3);
    screen.TglFullScreen->SetIsOn(false); // as a tap does
    EXPECT_EQ(List(screen).value(), 4);
    List(screen).SetValue(1); // 960 × 540
    EXPECT_EQ(screen.mGameConfig.WindowScreenResolution, E_960x540_WD);
    screen.TglFullScreen->SetIsOn(true);
    EXPECT_EQ(List(screen).value(), 3);
    EXPECT_EQ(screen.mGameConfig, (GameConfig{E_1600x900_FS, E_960x540_WD, true}));
}

TEST_F(GameConfigScreenTest, CloseDiscardsTheEditsAndConfirmStoresAndAppliesThem) {
    GameConfigController& screen = Open(GameConfig{});
    screen.TglFullScreen->SetIsOn(false);
    List(screen).SetValue(3);
    screen.BtnClose->Press();
    EXPECT_FALSE(screen.isEntered);
    EXPECT_EQ(GameConfigMgr::Instance().gameConfig, GameConfig{});
    EXPECT_FALSE(std::filesystem::exists(GameConfigMgr::ConfigFile()));
    screen.BtnConfirm->Press(); // closed: nothing happens
    EXPECT_FALSE(std::filesystem::exists(GameConfigMgr::ConfigFile()));
    // isEntered drops at once, but the panel is switched off later while frames run, so the engine
    // has to step before Root is checked.
    Frames(0.5);
    EXPECT_FALSE(screen.Root->activeSelf());

    GameConfig dragged; // a window dragged to 1000 × 700 earlier: the listed size confirmed wins
    dragged.SetDraggedSize(1000, 700);
    Open(dragged);
    EXPECT_TRUE(screen.Root->activeSelf());
    screen.TglFullScreen->SetIsOn(false);
    List(screen).SetValue(3); // 1600 × 900
    screen.BtnConfirm->Press();
    const GameConfig expected{-1, E_1600x900_WD, false};
    EXPECT_EQ(GameConfigMgr::Instance().gameConfig, expected);
    // Reads the configuration back from the file, so the same comparison passing again shows that
    // it was saved and not just kept in memory.
    GameConfigMgr::Instance().LoadConfig();
    EXPECT_EQ(GameConfigMgr::Instance().gameConfig, expected);
    EXPECT_FALSE(vz::Display::IsFullScreen());
    EXPECT_EQ(vz::Display::WindowSize(), (Size{1600, 900}));
}

TEST_F(GameConfigScreenTest, FullScreenKeysToggleAndStoreTheMode) {
    GameConfigMgr::Instance().gameConfig = GameConfig{-1, E_1280x720_WD, false};
    EXPECT_TRUE(DesktopKeys::Run(DesktopActions::TOGGLE_FULL_SCREEN));
    EXPECT_TRUE(vz::Display::IsFullScreen());
    GameConfigMgr::Instance().LoadConfig();
    // The windowed size is unchanged and just the mode differs, so switching back would return to
    // 1280 × 720.
    EXPECT_EQ(GameConfigMgr::Instance().gameConfig, (GameConfig{-1, E_1280x720_WD, true}));
    // F11 and Alt+Enter lead to it through the one key table.
    EXPECT_EQ(ActionForKey("F11", false, false, PlayerSituation::MenuOpen), PlayerAction::ToggleFullScreen);
    EXPECT_EQ(ActionForKey("Return", true, false, PlayerSituation::TalkDone), PlayerAction::ToggleFullScreen);
}

TEST_F(GameConfigScreenTest, TheScreenSpeaksTheChosenLanguage) {
    for (const char* language : {"JP", "CH"}) {
        DataManager::LoadDataOnDLC.Language = language;
        // Instantiates the prefab directly for each language. Open returns the existing screen
        // when there is one, and its texts were made for the earlier language.
        vz::GameObject* made = vz::Resources::Instantiate(GameConfigController::PREFAB);
        ASSERT_NE(made, nullptr);
        const vz::Text* title = made->FindChild("Root/Panel/Title")->GetComponent<vz::Text>();
        const bool chinese = std::string(language) == "CH";
        EXPECT_EQ(title->text(), chinese ? "画面设置" : "画面設定");
        EXPECT_EQ(title->font, chinese ? "Noto Sans CJK SC" : "Noto Sans CJK JP");
        EXPECT_EQ(GameConfigController::BuildResolutionList({1920, 1080}, GameConfig{}).labels.front(),
                  chinese ? "自动适应" : "自動調整");
        vz::GameObject::Destroy(made);
        engine.Step(1.0 / 60);
    }
}

} // namespace
