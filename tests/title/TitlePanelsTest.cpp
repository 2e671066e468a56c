// The title's start, its panel state machine with the waits of each transition, the badge, the top
// row's fitting, the slot captions, and leaving for the main scene, on the real title scene.
#include "TitleSceneTestEnv.h"

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "settings/GameConfigController.h"

namespace titlescene {
namespace {

// Checks StartManager as a state machine: a press moves UiStatus from Close or an open panel to
// Running, and after that transition's wait it settles on the target. Tests start the scene,
// press, step simulated time to just before and just after a wait, and read the state along with
// what is shown. Presses that do not fit the current state must leave it unchanged. Values the
// title reads while starting are set before StartTitle or in its prepare function; the others are
// set on the running title.
TEST_F(TitleSceneTest, EachPanelOpensAndClosesThroughRunningForItsOwnWait) {
    struct Case {
        const char* name;
        std::function<void(StartManager&)> open;
        double openSeconds;
        Status open_;
        double closeSeconds;
        Status after;
        bool badgeBack;
    };
    const Case cases[] = {
        {"load", [](StartManager& s) { s.PushOpenLoadPanel(); }, 0.41, Status::OpenLoadPanel, 0.41,
         Status::Close, true},
        {"menu", [](StartManager& s) { s.PushOpenMenuPanel(); }, 0.41, Status::OpenMenuPanel, 0.41,
         Status::Close, false},
        {"side stories", [](StartManager& s) { s.PushOpenSideStoryPanel(); }, 2.0, Status::OpenSideStoryPanel,
         1.7, Status::Close, true},
    };
    for (const Case& c : cases) {
        StartTitle();
        ASSERT_TRUE(title->BadgeShown()) << "the first title of a process shows the badge";
        c.open(*title);
        EXPECT_FALSE(title->BadgeShown()) << c.name;
        EXPECT_EQ(title->UiStatus, Status::Running) << c.name;
        // Were this press obeyed, the load and side-story cases would end in the menu panel.
        title->PushOpenMenuPanel(); // dropped while running
        // Checks both sides of the wait: for 0.41 s the state is still Running at 0.36 s and
        // settled at 0.46 s. The closing wait below is bracketed the same way.
        Run(c.openSeconds - 0.05);
        EXPECT_EQ(title->UiStatus, Status::Running) << c.name;
        Run(0.1);
        EXPECT_EQ(title->UiStatus, c.open_) << c.name;

        title->PushClosePanel();
        Run(c.closeSeconds - 0.05);
        EXPECT_EQ(title->UiStatus, Status::Running) << c.name;
        Run(0.1);
        EXPECT_EQ(title->UiStatus, c.after) << c.name;
        EXPECT_EQ(title->BadgeShown(), c.badgeBack) << c.name;
    }
}

TEST_F(TitleSceneTest, SubPanelsOfTheSideStoryPanelReturnToItAfterTheirWait) {
    // With this record set the encyclopedia opens without its question, so both sub-panels share
    // one wait, between 0.3 and 0.4 s.
    StartTitle([] { DataManager::LoadDataOnDLC.ChackEncyclopedia = true; });
    title->PushOpenSoundMode(); // only from the side-story panel
    EXPECT_EQ(title->UiStatus, Status::Close);
    title->PushOpenSideStoryPanel();
    Run(2.1);
    const std::pair<std::function<void()>, Status> subPanels[] = {
        {[this] { title->PushOpenSoundMode(); }, Status::OpenSoundMode},
        {[this] { title->PushOpenEncyclopedia(); }, Status::OpenEncyclopedia}};
    // Both run on the same side-story panel, so the second opening also relies on the first having
    // returned to it.
    for (const auto& [open, shown] : subPanels) {
        open();
        Run(0.3);
        EXPECT_EQ(title->UiStatus, Status::Running);
        Run(0.1);
        EXPECT_EQ(title->UiStatus, shown);
        title->PushClosePanel();
        Run(0.3);
        EXPECT_EQ(title->UiStatus, Status::Running);
        Run(0.1);
        EXPECT_EQ(title->UiStatus, Status::OpenSideStoryPanel);
    }
}

TEST_F(TitleSceneTest, APanelPressWhileAnotherIsOpenOnlyHidesTheBadge) {
    StartTitle();
    title->PushOpenMenuPanel();
    Run(0.5);
    vz::GameObject* badge = title->Cadpa.Get();
    // Opening the menu hid the badge; it is shown by hand so that the refused press has something
    // to hide.
    badge->SetActive(true);
    title->PushOpenLoadPanel();
    EXPECT_FALSE(title->BadgeShown());
    EXPECT_EQ(title->UiStatus, Status::OpenMenuPanel);
    Run(0.5);
    EXPECT_EQ(title->UiStatus, Status::OpenMenuPanel);
    EXPECT_FALSE(Shown("LoadPanel"));
}

TEST_F(TitleSceneTest, TheBadgeShowsOnlyOnTheFirstTitleUntilALoadPanelCloses) {
    isReloadMenu = true; // the main scene came back
    StartTitle();
    EXPECT_FALSE(title->BadgeShown());
    title->PushOpenLoadPanel();
    Run(0.5);
    title->PushClosePanel();
    Run(0.5);
    EXPECT_TRUE(title->BadgeShown());
}

TEST_F(TitleSceneTest, TheAgeNoticeKeepsTheSideStoryButtonHiddenUntilTheStoryIsCleared) {
    for (const bool cleared : {false, true}) {
        StartTitle();
        // Set on the running title, right before the notice uses it. The notice hides the
        // side-story button in both cases; closing it brings back the menu button either way, the
        // side-story button only when cleared.
        CurrentState::GameClear = cleared;
        title->onclickCadpa();
        EXPECT_TRUE(Shown("CadpaPanel"));
        EXPECT_FALSE(Shown("GameMenuButton"));
        EXPECT_FALSE(Shown("SideStoryButton"));
        title->oncloseCadpa();
        EXPECT_FALSE(Shown("CadpaPanel"));
        EXPECT_TRUE(Shown("GameMenuButton"));
        EXPECT_TRUE(Shown("GameMenuLine"));
        EXPECT_EQ(Shown("SideStoryButton"), cleared);
    }
}

TEST_F(TitleSceneTest, TheTopRowWidensOnSquarerScreens) {
    struct Case {
        float ratio;
        float top;
        float line;
    };
    // The top anchor is 0.5 at 9 and 9.1, 0.45 at 10 and 0.35 at both 12 and 16. The line's anchor
    // is 0.8 of it: 0.45 gives 0.36. A smaller left anchor makes the row wider.
    for (const Case c : {Case{9.0f, 0.5f, 0.4f}, Case{9.1f, 0.5f, 0.4f}, Case{10.0f, 0.45f, 0.36f},
                         Case{12.0f, 0.35f, 0.28f}, Case{16.0f, 0.35f, 0.28f}}) {
        StartTitle();
        auto* top = UnderMainUI("TopButtonObj")->GetComponent<vz::RectTransform>();
        auto* line = UnderMainUI("MapUnderLine")->GetComponent<vz::RectTransform>();
        const float topY = top->anchorMin().y;
        CurrentState::screenRatio = c.ratio;
        title->FitButtonLineWidhtSize();
        EXPECT_NEAR(top->anchorMin().x, c.top, 1e-5) << c.ratio;
        EXPECT_NEAR(line->anchorMin().x, c.line, 1e-5) << c.ratio;
        EXPECT_FLOAT_EQ(top->anchorMin().y, topY) << c.ratio;
    }
}

TEST_F(TitleSceneTest, EmptySlotsReadInTheChosenLanguageAndUsedOnesShowTheirCaption) {
    for (const auto& [language, empty] : {std::pair{"JP", "データなし"}, std::pair{"CH", "无内容"}}) {
        // A lambda cannot capture a structured binding before C++20, hence the copy under the same
        // name.
        StartTitle([this, language = language] {
            DataManager::LoadDataOnDLC.Language = language;
            WriteSlot(2, 4, "第2章 ホール");
        });
        // Slot ids and the caption arrays both count from 0, so the slot written with id 2 is the
        // third caption.
        for (int i = 0; i < StartManager::SLOT_COUNT; ++i) {
            vz::Text* caption = title->SavePanelSlotTitle[static_cast<size_t>(i)].Get();
            ASSERT_NE(caption, nullptr);
            if (i == 2) {
                EXPECT_EQ(caption->text(), "第2章 ホール");
                EXPECT_EQ(title->SavePanelSlotDate[2]->text(), "2026/12/24 9:05");
            } else {
                EXPECT_EQ(caption->text(), empty) << language << " slot " << i;
                const vz::Vec2 anchor = caption->gameObject().GetComponent<vz::RectTransform>()->anchorMin();
                EXPECT_FLOAT_EQ(anchor.x, 0.1f);
                EXPECT_FLOAT_EQ(anchor.y, 0.1f);
            }
        }
    }
}

TEST_F(TitleSceneTest, ANewGameStartsAtSectionZeroAndALoadKeepsTheSlotsSection) {
    struct Case {
        const char* name;
        bool load;
        int section;
    };
    for (const Case c : {Case{"new game", false, 0}, Case{"slot 3", true, 4}}) {
        StartTitle([this] {
            WriteSlot(3, 4, "第2章 ホール");
            // 6 is neither expected result, so 0 and 4 must both have been written by the path
            // taken.
            DataManager::LoadData.LastGameSection = 6;
        });
        if (c.load) {
            title->PushOpenLoadPanel();
            Run(0.5);
            title->PushLoadGame(1); // empty: nothing happens
            EXPECT_EQ(title->UiStatus, Status::OpenLoadPanel) << c.name;
            title->PushLoadGame(3);
            EXPECT_FALSE(CurrentState::IsNewGame);
            // On disk at once, as the in-game load does: a quit now resumes the loaded game.
            const auto stored = nlohmann::json::parse(vz::PreferenceStore::Instance().GetString("SaveData"));
            EXPECT_EQ(stored["LastGameSection"], 4);
        } else {
            title->PushStartGame();
            EXPECT_TRUE(CurrentState::IsNewGame);
        }
        EXPECT_EQ(title->UiStatus, Status::Running) << c.name;
        title->PushStartGame(); // during the fade: ignored
        // Obeying this in the new-game case would leave section 4 instead of 0.
        title->PushLoadGame(3);
        Run(2.4);
        EXPECT_EQ(engine.scenes().ActiveSceneName(), "Start") << c.name;
        RunUntilScene("Main");
        EXPECT_EQ(engine.scenes().ActiveSceneName(), "Main") << c.name;
        EXPECT_EQ(DataManager::LoadData.LastGameSection, c.section) << c.name;
        // CurrentState is static and outlives the scene, so flags such as IsNewGame would
        // otherwise carry over into the next case.
        CurrentState::Reset();
    }
}

TEST_F(TitleSceneTest, ASlotWhoseTablesCannotBeReadIsRefusedAndTheTitleStaysUsable) {
    StartTitle([this] { WriteSlot(1, 4, "第2章 ホール"); });
    // Dropped after the start, so the title comes up with the slot intact and the failure appears
    // in the load itself.
    dbtest::Sql(Db(), "DROP TABLE Slot1Event;");
    title->PushOpenLoadPanel();
    Run(0.5);
    const SaveData before = DataManager::LoadData;
    vz::Log::Capture log;
    title->PushLoadGame(1);
    EXPECT_TRUE(log.Contains({"slot 1 cannot be loaded"}));
    EXPECT_EQ(DataManager::LoadData, before);
    EXPECT_EQ(title->UiStatus, Status::OpenLoadPanel);
    // Longer than the 2.4 s that a started load still spends in Start, to give a wrongly started
    // one time to show.
    Run(3.0);
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "Start");
    title->PushClosePanel();
    Run(0.5);
    EXPECT_EQ(title->UiStatus, Status::Close);
}

TEST_F(TitleSceneTest, TheBackgroundViewPutsThePictureOverOrUnderTheMenus) {
    StartTitle();
    vz::Canvas* back = title->BackImageCanvas.Get();
    // 0 and 7 put the picture on top, 1 and -1 put it below, so neither the argument's sign nor
    // its being non-zero decides.
    for (auto [argument, order] : {std::pair{0, 2}, std::pair{7, 2}, std::pair{1, 0}, std::pair{-1, 0}}) {
        title->HideAndViewUibutton(argument);
        EXPECT_EQ(back->sortingOrder, order) << argument;
    }
}

TEST_F(TitleSceneTest, TheMenusDisplaySettingsEntryOpensTheSettingsScreenAndEscapeClosesIt) {
    StartTitle();
    EXPECT_FALSE(title->ConfigButton->gameObject().activeSelf()) << "the title's own button is hidden";
    title->PushOpenMenuPanel();
    Run(0.5);
    UnderMainUI("OtherMenu/OtherMenuPanel/ConfigEntry")->GetComponent<vz::Button>()->Press();
    GameConfigController* settings = GameConfigController::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isEntered);
    // The key must reach the settings screen alone; had the title taken it too, the menu panel
    // would be closing and the state Running.
    Key("Escape");
    EXPECT_FALSE(settings->isEntered);
    EXPECT_EQ(title->UiStatus, Status::OpenMenuPanel) << "the menu panel under it stays";
}

TEST_F(TitleSceneTest, TheCreditsEntryShowsTheShortListOverTheMenus) {
    StartTitle();
    title->PushOpneCreditButton();
    // The credits hang beside MainUI under the same parent, so UnderMainUI cannot find them.
    vz::GameObject* panel = title->MainUI->parent()->FindChild("CreditPanel");
    ASSERT_NE(panel, nullptr);
    // The element exists but is inactive, which is what makes the list short.
    EXPECT_FALSE(panel->FindChild("Viewport/Content/Element7")->activeSelf());
    EXPECT_EQ(TextUnder(panel, "Viewport/Content/Element1/Text"), "制作");
    Key("Escape"); // its close button, as a click would
    // One step more than Key already runs; after it the panel can no longer be found, so it is
    // removed and not merely hidden.
    engine.Step(1.0 / 60);
    EXPECT_EQ(title->MainUI->parent()->FindChild("CreditPanel"), nullptr);
    EXPECT_EQ(title->UiStatus, Status::Close);
}

} // namespace
} // namespace titlescene
