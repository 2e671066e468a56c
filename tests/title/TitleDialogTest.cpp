// The two-button dialog's questions, the sound mode and the encyclopedia on the real title scene.
#include "TitleSceneTestEnv.h"

#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"

#include "audio/MusicTable.h"
#include "engine/platform/Application.h"
#include "state/ConstUtil.h"
#include "title/EncyclopediaTerms.h"

namespace titlescene {
namespace {

// Plays the title scene like a player would: it calls StartManager's press methods or queues
// input, steps simulated time, then compares the state, the texts on screen and the stored
// records. UiStatus tells which panel is open and RevStatus which question was asked. Transitions
// pass through Running for a fixed wait, so presses are followed by a Run slightly longer than
// that wait. Choices that reload the title go through RunUntilReloaded, which fetches the title
// pointer again.
class TitleDialogTest : public TitleSceneTest {
protected:
    std::string Dialog(const char* path) const { return TextUnder(title->ReviewMenu.Get(), path); }
    // The sound mode and the encyclopedia open from this panel, so their tests begin here. Opening
    // takes about 2 s, hence 2.1. The ASSERT returns from this helper alone: on failure the
    // calling test carries on.
    void OpenSideStories() {
        title->PushOpenSideStoryPanel();
        Run(2.1);
        ASSERT_EQ(title->UiStatus, Status::OpenSideStoryPanel);
    }
    void OpenMenu() {
        title->PushOpenMenuPanel();
        Run(0.5);
        ASSERT_EQ(title->UiStatus, Status::OpenMenuPanel);
    }
};

// Runs the four pairs of shown language and pressed button. The result depends on the button
// alone, left JP and right CH, even when that language is already the shown one.
TEST_F(TitleDialogTest, TheLanguageQuestionsLeftButtonIsJapaneseAndItsRightChineseInEitherLanguage) {
    struct Case {
        const char* shown;
        bool left;
        const char* chosen;
    };
    for (const Case c :
         {Case{"JP", true, "JP"}, Case{"JP", false, "CH"}, Case{"CH", true, "JP"}, Case{"CH", false, "CH"}}) {
        StartTitle([&c] { DataManager::LoadDataOnDLC.Language = c.shown; });
        OpenMenu();
        title->ChangeLanguage();
        EXPECT_EQ(title->RevStatus, Question::Language);
        EXPECT_EQ(title->UiStatus, Status::Running);
        Run(1.05);
        EXPECT_EQ(title->UiStatus, Status::Close) << "the panel state is Close while the dialog shows";
        const bool chinese = std::string(c.shown) == "CH";
        EXPECT_EQ(Dialog("ReviewPanel/LeftButton/ButtonText"), chinese ? "日语" : "日本語");
        EXPECT_EQ(Dialog("ReviewPanel/RightButton/ButtonText"), "中文");
        c.left ? title->PushReviewPanelLeftButton() : title->PushReviewPanelRightButton();
        EXPECT_EQ(DataManager::LoadDataOnDLC.Language, c.chosen);
        RunUntilReloaded();
        EXPECT_EQ(title->UiStatus, Status::Close) << "a reloaded title";
        // The next title start stores the choice.
        EXPECT_EQ(SaveDataOnDLC::FromJson(nlohmann::json::parse(store->GetString("SaveDataOnDLC"))).Language,
                  c.chosen);
    }
}

TEST_F(TitleDialogTest, CancellingTheClearedStateReturnsToTheMenuAndConfirmingReloadsACleared) {
    StartTitle();
    EXPECT_FALSE(title->SideStoryButtonShown());
    // Must exist now, or the null check after the reload would pass without the button ever having
    // been there.
    ASSERT_NE(UnderMainUI("OtherMenu/OtherMenuPanel/RightUpButton"), nullptr);
    OpenMenu();
    title->ClearGame();
    Run(1.05);
    EXPECT_EQ(Dialog("ReviewPanel/TitleText"),
              "ゲームをクリア済の状態にします\n\nこの操作は一度行うと\n元には戻せません");
    title->PushReviewPanelBackground();
    // Closing takes about 1 s: at 0.95 s the dialog is still active, at 1.05 s it is gone and the
    // state is the panel the question came from.
    Run(0.95);
    EXPECT_EQ(title->UiStatus, Status::Running);
    EXPECT_TRUE(title->ReviewMenu->activeSelf());
    Run(0.1);
    EXPECT_EQ(title->UiStatus, Status::OpenMenuPanel);
    EXPECT_EQ(title->RevStatus, Question::Close);
    EXPECT_FALSE(title->ReviewMenu->activeSelf());
    EXPECT_EQ(dbtest::Scalar(Db(), "SELECT value1 FROM GameState WHERE id = 0"), "0");

    title->ClearGame();
    Run(1.05);
    title->PushReviewPanelLeftButton();
    RunUntilReloaded();
    EXPECT_EQ(dbtest::Scalar(Db(), "SELECT value1 FROM GameState WHERE id = 0"), "1");
    EXPECT_EQ(dbtest::Scalar(Db(), "SELECT value1 FROM GameState WHERE id = 2"), "1");
    EXPECT_TRUE(title->SideStoryButtonShown());
    // FindChild also returns inactive objects, so null means the button is gone from the menu and
    // not just hidden.
    EXPECT_EQ(UnderMainUI("OtherMenu/OtherMenuPanel/RightUpButton"), nullptr);
}

// Only the left button sets the ChackEncyclopedia record. Two dismissals come first, each followed
// by the question again, then the yes, and last a second opening that skips the question.
TEST_F(TitleDialogTest, TheSpoilerQuestionComesUntilAnsweredYesThenTheEncyclopediaOpensDirectly) {
    StartTitle();
    OpenSideStories();
    // "Not now" and the background go back to the panel and ask again next time.
    const std::function<void()> dismissals[] = {[this] { title->PushReviewPanelRightButton(); },
                                                [this] { title->PushReviewPanelBackground(); }};
    for (const auto& dismiss : dismissals) {
        title->PushOpenEncyclopedia();
        EXPECT_EQ(title->RevStatus, Question::ChackEncyclopedia);
        Run(1.05);
        EXPECT_EQ(Dialog("ReviewPanel/LeftButton/ButtonText"), "見る");
        EXPECT_EQ(Dialog("ReviewPanel/RightButton/ButtonText"), "見ない");
        dismiss();
        Run(1.05);
        EXPECT_EQ(title->UiStatus, Status::OpenSideStoryPanel);
        EXPECT_FALSE(DataManager::LoadDataOnDLC.ChackEncyclopedia);
    }
    title->PushOpenEncyclopedia();
    Run(1.05);
    title->PushReviewPanelLeftButton();
    EXPECT_TRUE(
        SaveDataOnDLC::FromJson(nlohmann::json::parse(store->GetString("SaveDataOnDLC"))).ChackEncyclopedia);
    // The dialog has to close before the panel opens, so this takes longer than the 0.4 s of a
    // direct opening: still Running at 1.3 s, open at 1.4 s.
    Run(1.3);
    EXPECT_EQ(title->UiStatus, Status::Running);
    Run(0.1); // about 1.35 s after the answer
    EXPECT_EQ(title->UiStatus, Status::OpenEncyclopedia);
    EXPECT_TRUE(Shown("EncyclopediaPanel"));
    EXPECT_EQ(TextUnder(UnderMainUI("EncyclopediaPanel"), "Entries/Entry1/Term"), "灯台の町");

    title->PushClosePanel();
    Run(0.4);
    title->PushOpenEncyclopedia();
    EXPECT_EQ(title->UiStatus, Status::Running) << "no question the second time";
    // Enough for a direct opening but not for a question, which takes about 1 s to appear and then
    // waits for an answer.
    Run(0.4);
    EXPECT_EQ(title->UiStatus, Status::OpenEncyclopedia);
}

TEST_F(TitleDialogTest, TheEncyclopediaTurnsItsPagesInTheChosenLanguage) {
    StartTitle([] {
        DataManager::LoadDataOnDLC.Language = "CH";
        DataManager::LoadDataOnDLC.ChackEncyclopedia = true;
    });
    const auto terms = EncyclopediaTerms::Load(vz::Paths::AssetDir() / "Encyclopedia.jsonl");
    ASSERT_GT(terms.size(), 4u);
    // Four terms a page, rounded up: 8 terms give 11 / 4 = 2 pages, 9 give 12 / 4 = 3.
    const size_t pages = (terms.size() + 3) / 4;
    OpenSideStories();
    title->PushOpenEncyclopedia();
    Run(0.4);
    vz::GameObject* panel = UnderMainUI("EncyclopediaPanel");
    EXPECT_EQ(TextUnder(panel, "Entries/Entry1/Term"), terms[0].termCH);
    EXPECT_EQ(TextUnder(panel, "Entries/Entry1/Text"), terms[0].textCH);
    EXPECT_EQ(TextUnder(panel, "PageLabel"), "1 / " + std::to_string(pages));
    EXPECT_FALSE(panel->FindChild("PreviousButton")->GetComponent<vz::Button>()->IsInteractable());
    // The page changes inside Press, so the texts are read without a Run. Page 1 holds terms[0] to
    // terms[3], so page 2 begins with terms[4].
    panel->FindChild("NextButton")->GetComponent<vz::Button>()->Press();
    EXPECT_EQ(TextUnder(panel, "PageLabel"), "2 / " + std::to_string(pages));
    EXPECT_EQ(TextUnder(panel, "Entries/Entry1/Term"), terms[4].termCH);
    EXPECT_TRUE(panel->FindChild("PreviousButton")->GetComponent<vz::Button>()->IsInteractable());
}

// Piece names and LastMusic count from 1 and the BGM tables from 0, so Piece3 shows row 2 and is
// stored as 3.
TEST_F(TitleDialogTest, PieceThreeShowsItsTableRowAndStaysTheLastMusicAfterTheSoundModeCloses) {
    StartTitle();
    OpenSideStories();
    title->PushOpenSoundMode();
    Run(0.4);
    ASSERT_EQ(title->UiStatus, Status::OpenSoundMode);
    vz::GameObject* piece = UnderMainUI("MusicPanel/List/Viewport/Content/Piece3");
    ASSERT_NE(piece, nullptr) << "one button per piece";
    EXPECT_NE(UnderMainUI("MusicPanel/List/Viewport/Content/Piece42"), nullptr);
    piece->GetComponent<vz::Button>()->Press();
    EXPECT_EQ(TextUnder(title->MainUI.Get(), "MusicPanel/Body/Title/Text2"), ConstUtil::BGM::BGM_TITLE[2]);
    EXPECT_EQ(TextUnder(title->MainUI.Get(), "MusicPanel/Body/Artist/Text2"), ConstUtil::BGM::BGM_ARTIST[2]);
    EXPECT_EQ(TextUnder(title->MainUI.Get(), "MusicPanel/Body/License/Text"),
              ConstUtil::BGM::BGM_LICENSE_STRING[static_cast<size_t>(ConstUtil::BGM::BGM_LICENSE_INT[2])]);
    EXPECT_EQ(DataManager::LoadData.LastMusic, 3);
    title->PushClosePanel();
    Run(0.4);
    EXPECT_EQ(DataManager::LoadData.LastMusic, 3);
}

TEST_F(TitleDialogTest, EscapeOnTheIdleTitleAsksBeforeQuittingAndClosesWhatIsOpen) {
    StartTitle();
    Key("Escape");
    EXPECT_EQ(title->RevStatus, Question::Quit);
    Run(1.05);
    EXPECT_EQ(Dialog("ReviewPanel/TitleText"), "ゲームを終了しますか？");
    Key("Escape"); // the background: no
    Run(1.05);
    EXPECT_EQ(title->UiStatus, Status::Close);
    // Close is also the state while a question shows, so the inactive ReviewMenu is what tells
    // that the dialog has gone.
    EXPECT_FALSE(title->ReviewMenu->activeSelf());
    EXPECT_FALSE(vz::Application::QuitRequested());

    title->PushOpenLoadPanel();
    Run(0.5);
    Key("Escape");
    Run(0.5);
    EXPECT_EQ(title->UiStatus, Status::Close);
}

TEST_F(TitleDialogTest, TheWheelScrollsTheSoundModesList) {
    StartTitle();
    OpenSideStories();
    title->PushOpenSoundMode();
    Run(0.4);
    ASSERT_EQ(title->UiStatus, Status::OpenSoundMode);
    auto* list = UnderMainUI("MusicPanel/List")->GetComponent<vz::ScrollRect>();
    ASSERT_NE(list, nullptr);
    vz::UiSystem::UpdateLayout();
    const vz::Rect view = list->viewport->worldRect();
    const float top = list->contentPosition().y;
    // The pointer over the list (window pixels from the top), then three steps towards the user.
    const float x = view.x + view.width / 2;
    // World rectangles measure y from the bottom, pointer events from the top. On the 720 high
    // test screen a view with y 100 and height 400 has its centre at 300, so the pointer goes to
    // 420.
    const float y = static_cast<float>(vz::UiSystem::ScreenHeight()) - (view.y + view.height / 2);
    engine.input().pointers.push_back({vz::PointerPhase::Move, x, y});
    for (int i = 0; i < 3; ++i) {
        engine.input().wheels.push_back({0, -1});
    }
    Run(0.5);
    // The content's y grows as the list scrolls down; the margin of 1 keeps a rounding difference
    // from counting as a scroll.
    EXPECT_GT(list->contentPosition().y, top + 1) << "the list did not scroll down";
}

TEST_F(TitleDialogTest, TheTitleShowsTheProgramsVersion) {
    StartTitle();
    EXPECT_EQ(TextUnder(title->MainUI.Get(), "Version"), std::string("Ver ") + ConstUtil::Game::APP_VER);
}

} // namespace
} // namespace titlescene
