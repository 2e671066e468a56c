// The in-game menu on the built main scene: panels, the check dialog, saving and loading, the
// chapter-break offer and the floor panel. The event engine's side is a stand-in.
#include "MainSceneTestEnv.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "objects/MapObject.h"
#include "state/ReloadMenuFlag.h"

using namespace mainscene;
using dbtest::Scalar;
using dbtest::Sql;
using Ui = UtilManager::eUiStatus;
using Check = UtilManager::eCheckStatus;

namespace {

vz::Animator* MenuAnimator() {
    return MainSceneTest::AnimatorAt("MenuCanvas/UIOpenPanel");
}

TEST(SaveTexts, CaptionDateAndQuestions) {
    EXPECT_EQ(UtilManager::SaveCaption(3, "灯台の客室"), "第3章 灯台の客室");
    // Date parts carry no leading zeros: five past midnight on 2 January reads "2026/1/2 0:5", not
    // "2026/01/02 00:05".
    EXPECT_EQ(UtilManager::SaveDate(2026, 1, 2, 0, 5), "2026/1/2 0:5");
    EXPECT_EQ(UtilManager::SaveDate(2026, 12, 31, 23, 59), "2026/12/31 23:59");

    struct Row {
        UtilManager::eQuestion question;
        const char* jp;
        const char* ch;
    };
    for (const Row& row :
         {Row{UtilManager::eQuestion::Quit, "終了します", "正在结束游戏"},
          Row{UtilManager::eQuestion::Save, "セーブします", "正在存储"},
          Row{UtilManager::eQuestion::Load, "ロードします", "正在读取"},
          Row{UtilManager::eQuestion::TitleCallSave, "ここまでをセーブします", "存储目前的进度"}}) {
        DataManager::LoadDataOnDLC.Language = "JP";
        EXPECT_EQ(UtilManager::QuestionText(row.question), row.jp);
        DataManager::LoadDataOnDLC.Language = "CH";
        EXPECT_EQ(UtilManager::QuestionText(row.question), row.ch);
    }
    // The language is static state shared by the whole process, and later tests here compare
    // Japanese dialog texts, so it must not stay on "CH".
    DataManager::LoadDataOnDLC.Language = "JP";
}

// Times a press inside the opening animation. The second press comes at 0.2 s, while the status is
// Running; by 0.45 s the menu must be open, which shows that the press was neither queued nor
// taken as a close. The third press, made on the settled panel, does close it.
TEST_F(MainSceneTest, ASecondMenuPressWithinTheAnimationIsDropped) {
    StartMainWithFakeEvents();
    util->PushOpenUI();
    EXPECT_EQ(util->UiStatus, Ui::Running);
    EXPECT_EQ(MapObject::PlayerMapObject()->canMove, MapObject::eMove::denyMove);
    Run(0.2);
    util->PushOpenUI();
    Run(0.25);
    EXPECT_EQ(util->UiStatus, Ui::OpenSlidePanel);
    EXPECT_TRUE(MenuAnimator()->GetBool("openMenu"));

    util->PushOpenUI();
    Run(0.45);
    EXPECT_EQ(util->UiStatus, Ui::Close);
    EXPECT_EQ(MapObject::PlayerMapObject()->canMove, MapObject::eMove::allowMove);
    EXPECT_FALSE(vz::GameObject::Find("MenuBackdropCanvas/BackColorImage_UIOpenPanel"));
}

TEST_F(MainSceneTest, TheMenuStaysShutWhileAMainStoryEventRuns) {
    StartMainWithFakeEvents();
    events.running = true;
    util->PushOpenUI();
    // The save panel's handler is pressed as well, because it must refuse on its own account and
    // not just because the menu is shut.
    util->PushOpenSavePanelUI();
    Run(0.5);
    EXPECT_EQ(util->UiStatus, Ui::Close);
    EXPECT_EQ(util->CheckStatus, Check::Close);
}

TEST_F(MainSceneTest, FromTheSavePanelTheLoadButtonSwitchesInOneStep) {
    StartMainWithFakeEvents();
    OpenPanel(true);
    ASSERT_EQ(util->UiStatus, Ui::OpenSavePanel);
    util->PushOpenLoadPanelUI();
    engine.Step(1.0 / 60);
    EXPECT_EQ(MenuAnimator()->CurrentState(), "SaveToLoad");
    EXPECT_TRUE(MenuAnimator()->GetBool("openLoadPanel"));
    EXPECT_FALSE(MenuAnimator()->GetBool("openSavePanel"));
    // One frame has already run, so these checks cover frames 1 to 23 of the switch, up to about
    // 0.38 s. The loop ends at frame 24 and the three or so frames after it bring the status to
    // OpenLoadPanel, which pins the length of the transition from both sides.
    for (int frame = 0; frame < 23; ++frame) {
        EXPECT_EQ(util->UiStatus, Ui::Running);
        engine.Step(1.0 / 60);
    }
    Run(0.05);
    EXPECT_EQ(util->UiStatus, Ui::OpenLoadPanel);
    Run(0.1);
    EXPECT_EQ(MenuAnimator()->CurrentState(), "LoadShown");
}

TEST_F(MainSceneTest, SaveOkWritesTheSlotShowsItAtOnceAndKeepsThePanelOpen) {
    StartMainWithFakeEvents([] {
        DataManager::LoadData.LastGameChapter = 2;
        DataManager::LoadData.LastMusic = -1;
    });
    // Position, rotation and elevator state are given known values here so that they can be
    // recognised in the stored row below: 6,4 then 3, and 3 at the end.
    MapObject::PlayerMapObject()->PositionReset(6, 4);
    MapObject::PlayerMapObject()->RotationObj2(3);
    events.elevator = 3;
    OpenPanel(true);
    util->PushCheckUI(2);
    Run(0.3);
    EXPECT_EQ(util->CheckStatus, Check::Open);
    EXPECT_EQ(TextAt("MenuCanvas/CheckPanel/Dialog/CheckPanelText")->text(), "セーブします");

    util->PushOKButton();
    // No frame runs between OK and this check, so the label has to be rewritten during the press
    // and not by a later refresh.
    EXPECT_EQ(SlotLabel(2, "Title"), "第2章 灯台の客室");
    EXPECT_EQ(SlotLabel(2, "Date"), UtilManager::SaveDateNow());
    auto* title = TextAt("MenuCanvas/UIOpenPanel/SlotPanel/Slots/Slot2/Content/Title");
    // A used slot's caption is anchored at 0.5 to leave room for the date under it; an empty
    // slot's text starts at 0.1, as the loop at the end of this test checks.
    EXPECT_EQ(title->gameObject().GetComponent<vz::RectTransform>()->anchorMin(), (vz::Vec2{0.1f, 0.5f}));
    // In SQLite, joining with || gives NULL as soon as one operand is NULL, so this comparison
    // also fails if a column was left unset. The 0 before the last value is the interlude flag of
    // an ordinary save.
    EXPECT_EQ(
        Scalar(Db(),
               "SELECT useData || ',' || titleText || ',' || lastPlayerX || ',' || lastPlayerY || ',' || "
               "lastRotate || ',' || isInterlude || ',' || lastElevatorState FROM SaveSlot WHERE id = 2;"),
        "1,第2章 灯台の客室,6,4,3,0,3");
    EXPECT_TRUE(CurrentState::SaveSlotUse[2]);
    Run(0.45);
    EXPECT_EQ(util->CheckStatus, Check::Close);
    EXPECT_EQ(util->UiStatus, Ui::OpenSavePanel);

    // The next scene start shows the used slot the same way: its caption above its date.
    engine.world().Clear();
    // Starting again also renews `util`; the old pointer belonged to the world just cleared.
    StartMainWithFakeEvents();
    EXPECT_EQ(SlotLabel(2, "Title"), "第2章 灯台の客室");
    // Slot 3 was never saved and serves as the counterpart: the same start-up code must place its
    // text the empty way.
    for (int slot : {2, 3}) {
        vz::Text* caption = util->SavePanelSlotTitle[static_cast<size_t>(slot)].Get();
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->gameObject().GetComponent<vz::RectTransform>()->anchorMin(),
                  (slot == 2 ? vz::Vec2{0.1f, 0.5f} : vz::Vec2{0.1f, 0.1f}))
            << "slot " << slot;
    }
}

TEST_F(MainSceneTest, SlotSevenCannotBeSavedIntoByHandButLoadsAndRestartsTheScene) {
    StartMainWithFakeEvents([] { DataManager::LoadData.LastGameChapter = 3; });
    OpenPanel(true);
    util->PushCheckUI(UtilManager::AUTO_SAVE_SLOT);
    Run(0.3);
    EXPECT_EQ(util->CheckStatus, Check::Close);

    util->SaveMethod(UtilManager::AUTO_SAVE_SLOT, false); // what a map move does
    util->PushOpenLoadPanelUI();
    Run(0.5);
    ASSERT_EQ(util->UiStatus, Ui::OpenLoadPanel);
    // Changes the chapter in memory after saving 3, so that reading 3 again below can only come
    // from the slot.
    DataManager::LoadData.LastGameChapter = 9;
    ConfirmSlot(UtilManager::AUTO_SAVE_SLOT);
    EXPECT_EQ(util->CheckStatus, Check::Running);
    EXPECT_EQ(DataManager::LoadData.LastGameChapter, 3);
    EXPECT_FALSE(CurrentState::IsNewGame);
    // Right after OK the fade has been asked for but the animator has not stepped yet, so it still
    // reports Clear; 0.1 s later it is in FadeOut.
    EXPECT_EQ(AnimatorAt("MenuCanvas/OverallFadeOutImage")->CurrentState(), "Clear");
    Run(0.1);
    EXPECT_EQ(AnimatorAt("MenuCanvas/OverallFadeOutImage")->CurrentState(), "FadeOut");

    // The active scene is "Main" before and after the load, so its name proves nothing. This
    // object belongs to the old scene, and its disappearance shows that the scene was really
    // loaded again.
    vz::GameObject::Create("Sentinel");
    Run(1.5);
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "Main");
    EXPECT_EQ(vz::GameObject::Find("Sentinel"), nullptr);
    // The instance is fetched anew because `util` still points to the manager of the scene that
    // was replaced.
    ASSERT_NE(UtilManager::Instance(), nullptr);
    EXPECT_EQ(UtilManager::Instance()->UiStatus, Ui::Close);
}

TEST_F(MainSceneTest, LoadingAnEmptySlotOnlyClosesTheDialog) {
    StartMainWithFakeEvents();
    // A full copy taken before the attempt, so that a change to any compared field of the play
    // state is noticed, not just the chapter.
    const SaveData before = DataManager::LoadData;
    OpenPanel(false);
    ConfirmSlot(4);
    Run(0.45);
    EXPECT_EQ(util->CheckStatus, Check::Close);
    EXPECT_EQ(util->UiStatus, Ui::OpenLoadPanel);
    EXPECT_EQ(DataManager::LoadData, before);
    EXPECT_EQ(AnimatorAt("MenuCanvas/OverallFadeOutImage")->CurrentState(), "Clear");
}

TEST_F(MainSceneTest, ASlotWithoutItsSnapshotTablesDoesNotLoadAndSaysSo) {
    StartMainWithFakeEvents([] { DataManager::LoadData.LastGameChapter = 2; });
    util->SaveMethod(1, false);
    // Leaves the slot's row in SaveSlot but removes part of the data it depends on, so the load
    // has to fail after the slot has been chosen.
    Sql(Db(), "DROP TABLE Slot1Event;");
    // Differs from the saved chapter 2; a load that copied the record before noticing the missing
    // table would show up as 2.
    DataManager::LoadData.LastGameChapter = 5;
    const SaveData before = DataManager::LoadData;
    // A half-done load could leave traces in three places: the record in memory, its stored copy
    // in the preferences and the working event table. All three are noted before and compared
    // after.
    const std::string storedBefore = store->GetString("SaveData");
    const int eventRows = dbtest::Count(Db(), "CurrentEvent");
    OpenPanel(false);
    vz::Log::Capture log;
    ConfirmSlot(1);
    EXPECT_TRUE(log.Contains({"slot 1 could not be loaded"}));
    EXPECT_EQ(DataManager::LoadData, before);
    EXPECT_EQ(store->GetString("SaveData"), storedBefore);
    EXPECT_EQ(dbtest::Count(Db(), "CurrentEvent"), eventRows);
    Run(2.0);
    // Two seconds is longer than the reload takes in the slot seven test, and a reload would have
    // replaced the manager, so the same pointer means the scene stayed.
    EXPECT_EQ(UtilManager::Instance(), util); // no reload
    EXPECT_EQ(util->CheckStatus, Check::Open);
    EXPECT_EQ(TextAt("MenuCanvas/CheckPanel/Dialog/CheckPanelText")->text(), "ロードできませんでした");
    // On the failure message OK merely dismisses the dialog; the load panel under it stays open.
    util->PushOKButton();
    Run(0.45);
    EXPECT_EQ(util->CheckStatus, Check::Close);
    EXPECT_EQ(util->UiStatus, Ui::OpenLoadPanel);
}

TEST_F(MainSceneTest, AFailedSaveSaysSoInThePlayersLanguageAndKeepsTheLabelsOfTheDatabase) {
    for (const char* language : {"JP", "CH"}) {
        SCOPED_TRACE(language);
        StartMainWithFakeEvents([&] {
            DataManager::LoadData.LastGameChapter = 2;
            DataManager::LoadDataOnDLC.Language = language;
        });
        // A good save comes first, so slot 3 has a chapter 2 caption and a date that the failed
        // save must leave alone.
        util->SaveMethod(3, false);
        const std::string savedTitle = SlotLabel(3, "Title");
        const std::string savedDate = SlotLabel(3, "Date");
        // The next write of the working copy fails, as on a full disk.
        Sql(Db(), "CREATE TRIGGER Full BEFORE UPDATE ON SaveSlot BEGIN SELECT RAISE(ABORT, 'full'); END;");
        DataManager::LoadData.LastGameChapter = 4;
        OpenPanel(true);
        // Slot 3 is already used and slot 5 is empty, so the failure is tried both as an overwrite
        // and as a first save.
        for (int slot : {3, 5}) {
            ConfirmSlot(slot);
            EXPECT_EQ(util->CheckStatus, Check::Open);
            EXPECT_EQ(TextAt("MenuCanvas/CheckPanel/Dialog/CheckPanelText")->text(),
                      std::string(language) == "CH" ? "存储失败" : "セーブできませんでした");
            util->PushCheckUI(0); // the cancel button closes it
            Run(0.45);
            EXPECT_EQ(util->CheckStatus, Check::Close);
        }
        EXPECT_EQ(SlotLabel(3, "Title"), savedTitle);
        EXPECT_EQ(SlotLabel(3, "Date"), savedDate);
        EXPECT_EQ(SlotLabel(5, "Title"), SlotLabel(6, "Title")); // still the empty-slot text
        EXPECT_EQ(SlotLabel(5, "Date"), "");
        EXPECT_FALSE(CurrentState::SaveSlotUse[5]);
        // Both passes share one data folder, as SetUp runs once per test. With the trigger left in
        // place, the second language's first save would fail and creating the trigger again would
        // clash with its name.
        Sql(Db(), "DROP TRIGGER Full;");
        engine.world().Clear();
        DataManager::ResetProcessState();
        CurrentState::Reset();
    }
}

TEST_F(MainSceneTest, TheSideStoryQuitQuestionDuringAnEventReturnsToTheTitle) {
    StartMainWithFakeEvents();
    // With this flag set, a menu press during an event opens the quit question, whereas without it
    // the same press is refused.
    CurrentState::SS = true;
    events.running = true;
    util->PushOpenUI();
    Run(0.3);
    EXPECT_EQ(util->CheckStatus, Check::Open);
    EXPECT_EQ(TextAt("MenuCanvas/CheckPanel/Dialog/CheckPanelText")->text(), "終了します");
    util->PushOKButton();
    EXPECT_TRUE(isReloadMenu);
    // Brackets the moment of the scene change: still "Main" at 1.4 s, "Start" by 1.6 s.
    Run(1.4);
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "Main");
    Run(0.2);
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "Start");
    // A global that outlives the fixture, so it is cleared by hand for the tests that follow.
    isReloadMenu = false;
}

TEST_F(MainSceneTest, DecliningTheChapterBreakOfferGoesOnWithTheEvent) {
    StartMainWithFakeEvents();
    events.running = true;
    util->StartTitleCallSaveMethod();
    EXPECT_TRUE(DataManager::LoadData.IsInterlude);
    Run(0.55);
    ASSERT_EQ(util->TitleCallStatus, UtilManager::eTitleCallStatus::Select);
    EXPECT_EQ(TextAt("MenuCanvas/CheckPanel/Dialog/CheckPanelText")->text(), "ここまでをセーブします");

    util->PushCheckUI(0); // the dialog's cancel
    EXPECT_EQ(util->TitleCallStatus, UtilManager::eTitleCallStatus::Normal);
    EXPECT_FALSE(DataManager::LoadData.IsInterlude);
    // The order counts: the chapter logo is hidden before the event goes on.
    EXPECT_EQ(events.calls, (std::vector<std::string>{"HideChapterLogo", "AdditionalRunEventNode"}));
    Run(0.45);
    EXPECT_EQ(util->CheckStatus, Check::Close);
    EXPECT_EQ(util->UiStatus, Ui::Close);
}

TEST_F(MainSceneTest, AcceptingTheChapterBreakOfferSavesWithTheInterludeFlagUntilFinished) {
    StartMainWithFakeEvents();
    events.running = true;
    util->StartTitleCallSaveMethod();
    Run(0.55);
    util->PushOKButton();
    EXPECT_EQ(util->TitleCallStatus, UtilManager::eTitleCallStatus::TitleCall);
    Run(0.45);
    ASSERT_EQ(util->UiStatus, Ui::OpenSavePanel);
    EXPECT_TRUE(MenuAnimator()->GetBool("titleCall"));
    EXPECT_TRUE(vz::GameObject::Find("MenuCanvas/BackColorImage_TitleCall"));

    // Accepting the offer does not lift the rule for the automatic slot: choosing it opens no
    // dialog here either.
    util->PushCheckUI(UtilManager::AUTO_SAVE_SLOT);
    EXPECT_EQ(util->CheckStatus, Check::Close);
    ConfirmSlot(2);
    Run(0.45);
    EXPECT_EQ(Scalar(Db(), "SELECT isInterlude FROM SaveSlot WHERE id = 2;"), "1");
    EXPECT_EQ(util->UiStatus, Ui::OpenSavePanel);
    // Saving alone does not resume the event. The panel stays open and the interlude flag stays
    // set until FinishTitleCallSaveMethod closes the one, clears the other and sends the same two
    // calls as declining does.
    EXPECT_TRUE(events.calls.empty());

    util->FinishTitleCallSaveMethod();
    Run(0.45);
    EXPECT_EQ(util->UiStatus, Ui::Close);
    EXPECT_EQ(util->TitleCallStatus, UtilManager::eTitleCallStatus::Normal);
    EXPECT_FALSE(DataManager::LoadData.IsInterlude);
    EXPECT_EQ(events.calls, (std::vector<std::string>{"HideChapterLogo", "AdditionalRunEventNode"}));
}

TEST_F(MainSceneTest, TheFloorPanelOfElevatorStateThreeMovesThroughTheFloorTable) {
    StartMainWithFakeEvents();
    events.elevator = 3;
    util->OpenSelectFloorPanel(0);
    EXPECT_EQ(util->SelectFloorPanelStatus, UtilManager::eSelectFloorPanelStatus::LeftOpen);
    vz::Animator* floors = AnimatorAt("MenuCanvas/SelectFloorPanel");
    EXPECT_TRUE(floors->GetBool("1_4_6_B1Open"));
    Run(0.3);
    EXPECT_TRUE(vz::GameObject::Find("MenuCanvas/SelectFloorPanel/Panel/Floor2"));
    EXPECT_FALSE(vz::GameObject::Find("MenuCanvas/SelectFloorPanel/Panel/Floor3"));

    util->PushSelectFloorPanel(2);
    // Side 0 is the left one, where button 2 leads to entrance 132. The move also closes the
    // panel, so it has to be opened again before another button counts.
    EXPECT_EQ(events.calls, (std::vector<std::string>{"MapMove 132"}));
    EXPECT_FALSE(floors->GetBool("1_4_6_B1Open"));
    EXPECT_EQ(util->SelectFloorPanelStatus, UtilManager::eSelectFloorPanelStatus::Close);
    util->PushSelectFloorPanel(1); // closed: nothing
    EXPECT_EQ(events.calls.size(), 1u);

    util->OpenSelectFloorPanel(1);
    util->PushSelectFloorPanel(5); // the close button moves nowhere
    EXPECT_EQ(events.calls.size(), 1u);
    util->OpenSelectFloorPanel(1);
    util->PushSelectFloorPanel(0);
    // The right side has entrances of its own: button 0 gives 139 here, while on the left it would
    // give 138.
    EXPECT_EQ(events.calls.back(), "MapMove 139");
}

TEST_F(MainSceneTest, EveryFloorButtonMovesThroughItsEntranceOnEachSide) {
    StartMainWithFakeEvents();
    events.elevator = 4;
    struct Row {
        int button;
        int left;
        int right;
    };
    // Button, then the entrance for the left side and for the right. Row {3, 128, 129} means that
    // button 3 must give "MapMove 128" when opened with side 0 and "MapMove 129" with side 1.
    const Row table[] = {{0, 138, 139}, {1, 124, 125}, {2, 132, 133}, {3, 128, 129}, {4, 130, 131}};
    for (const Row& row : table) {
        for (const int side : {0, 1}) {
            SCOPED_TRACE(fmt::format("floor button {} on the {} side", row.button, side == 0 ? "left" : "right"));
            events.calls.clear();
            util->OpenSelectFloorPanel(side);
            util->PushSelectFloorPanel(row.button);
            EXPECT_EQ(events.calls, (std::vector<std::string>{fmt::format("MapMove {}", side == 0 ? row.left : row.right)}));
        }
    }
}

} // namespace
