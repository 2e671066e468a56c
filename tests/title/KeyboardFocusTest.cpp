// Keyboard use of the real title: the focus moves over the buttons of what is open, Enter presses,
// and the frame sits around the focused button.
#include "TitleSceneTestEnv.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "shell/PlayerControls.h"
#include "shell/PlayerSettings.h"
#include "title/TitleKeyboardFocus.h"

namespace titlescene {
namespace {

class KeyboardFocusTest : public TitleSceneTest {
protected:
    TitleKeyboardFocus* Focus() const { return title->gameObject().GetComponent<TitleKeyboardFocus>(); }
    std::string Focused() const {
        vz::Button* b = Focus()->focused();
        return b ? b->gameObject().name() : "<none>";
    }
    // Tabs until `name` has the focus; false when a whole round did not reach it.
    bool TabTo(const std::string& name) {
        // One press more than there are candidates: with 9 buttons it tries 10 times, so a full
        // round fits even if the first Tab only brings up the focus. The focus stays on the button
        // found, ready for the next key.
        for (size_t i = 0; i <= Focus()->Candidates().size(); ++i) {
            Key("Tab");
            if (Focused() == name) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(KeyboardFocusTest, ArrowsWalkTheTitleMenuAndEnterOpensTheChosenPanel) {
    StartTitle();
    Key("Down");
    EXPECT_EQ(Focused(), "CreditButton") << "the first key focuses the first button in reading order";
    // Tabbing to a known button first makes the arrow steps below independent of where
    // CreditButton lies.
    ASSERT_TRUE(TabTo("StartButton"));
    Key("Down");
    EXPECT_EQ(Focused(), "LoadButton");
    Key("Down");
    EXPECT_EQ(Focused(), "MenuButton");
    Key("Up");
    EXPECT_EQ(Focused(), "LoadButton");

    vz::RectTransform* frame = Focus()->frame.Get();
    ASSERT_TRUE(frame->gameObject().activeSelf());
    const vz::Rect f = frame->worldRect();
    const vz::Rect b = Focus()->focused()->gameObject().GetComponent<vz::RectTransform>()->worldRect();
    // The four comparisons are strict, so the frame must stick out on every side of the button; a
    // frame of equal size would fail.
    EXPECT_LT(f.x, b.x);
    EXPECT_GT(f.x + f.width, b.x + b.width);
    EXPECT_LT(f.y, b.y);
    EXPECT_GT(f.y + f.height, b.y + b.height);

    Key("Return");
    Run(0.5);
    EXPECT_EQ(title->UiStatus, Status::OpenLoadPanel);
    // Only the load panel's own buttons take the focus now; Escape closes it.
    for (vz::Button* button : Focus()->Candidates()) {
        EXPECT_NE(title->MainUI->FindChild("LoadPanel"), nullptr);
        // The slashes on both sides match a parent named exactly LoadPanel, so a title button left
        // among the candidates is caught. An empty list would pass this loop, which the count
        // after it rules out.
        EXPECT_NE(button->gameObject().Path().find("/LoadPanel/"), std::string::npos)
            << button->gameObject().Path();
    }
    EXPECT_EQ(Focus()->Candidates().size(), 9u) << "eight slots and the close button";
    Key("Escape");
    Run(0.5);
    EXPECT_EQ(title->UiStatus, Status::Close);
}

TEST_F(KeyboardFocusTest, ADialogFromOutsideTheTitleTakesTheKeys) {
    StartTitle();
    // A full-screen modal layer far above the title, as the play-time kit puts up.
    vz::GameObject* layer = vz::GameObject::Create("ForeignDialog");
    layer->AddComponent<vz::RectTransform>();
    layer->AddComponent<vz::Canvas>()->sortingOrder = 1000;
    vz::GameObject* shade = vz::GameObject::Create("Shade", layer);
    auto* rect = shade->AddComponent<vz::RectTransform>();
    // Anchors at opposite corners with a zero size delta stretch the shade over its whole parent,
    // so it covers the title's buttons.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    shade->AddComponent<vz::Image>();
    engine.Step(1.0 / 60);

    for (const char* key : {"Down", "Tab", "Return", "Escape"}) {
        Key(key);
        EXPECT_EQ(Focused(), "<none>") << key;
    }
    // Return and Escape were among the keys, so time passes before the checks to let a panel or
    // question that opens with a delay show up.
    Run(1.5);
    EXPECT_EQ(title->UiStatus, Status::Close) << "nothing under the dialog opened";
    EXPECT_NE(title->RevStatus, Question::Quit) << "Escape did not ask to quit";

    vz::GameObject::Destroy(layer);
    engine.Step(1.0 / 60);
    Key("Down");
    // The focus begins again at the first button, as on a fresh title, because none was held while
    // the dialog was up.
    EXPECT_EQ(Focused(), "CreditButton") << "the keys come back with the dialog gone";
}

TEST_F(KeyboardFocusTest, ThePlayersSettingsOpenFromTheMenuAndTakeTheKeysWhileOpen) {
    StartTitle();
    title->PushOpenMenuPanel();
    Run(0.5);
    ASSERT_TRUE(TabTo("PlayerSettingsEntry"));
    Key("Return");
    Run(0.05);
    PlayerControls* player = PlayerControls::Instance();
    ASSERT_NE(player, nullptr);
    vz::GameObject* panel = player->settingsPanel.Get();
    ASSERT_TRUE(panel && panel->activeSelf()) << "the settings panel opened from the title's menu";
    EXPECT_FALSE(Focus()->frame->gameObject().activeSelf()) << "the title's focus rests";

    // The check is relative to the value read here, so it does not depend on a particular default
    // text speed.
    const float before = PlayerSettings::Current().textSpeed;
    panel->FindChild("Dialog/TextSpeed/Up")->GetComponent<vz::Button>()->Press();
    EXPECT_GT(PlayerSettings::Current().textSpeed, before);
    Key("Down");
    // Two separate focuses exist here: the title's must stay where it was while the arrow moves
    // the one in PlayerControls.
    EXPECT_EQ(Focused(), "PlayerSettingsEntry") << "the menu under the panel keeps its focus";
    EXPECT_NE(player->Focused(), nullptr) << "arrows walk the panel";

    // The two Escapes peel off one layer each: the first hides the settings and leaves the menu
    // open, the second closes the menu. A single key reaching both would fail the status check in
    // between.
    Key("Escape");
    EXPECT_FALSE(panel->activeSelf()) << "Escape closes the panel";
    EXPECT_EQ(title->UiStatus, Status::OpenMenuPanel) << "and only the panel";
    Key("Escape");
    Run(0.5);
    EXPECT_EQ(title->UiStatus, Status::Close);
}

TEST_F(KeyboardFocusTest, SpaceChoosesInTheDialogAndTheMouseHidesTheFrame) {
    StartTitle();
    title->PushOpenMenuPanel();
    Run(0.5);
    ASSERT_TRUE(TabTo("LanguageButton"));
    Key("Space");
    Run(1.05);
    ASSERT_EQ(title->RevStatus, Question::Language);
    // The entry keeps no visible frame once the dialog covers it; the next Tab starts among the
    // dialog's buttons.
    EXPECT_FALSE(Focus()->frame->gameObject().activeSelf()) << "the dialog came over the focused entry";
    ASSERT_TRUE(TabTo("RightButton"));
    Key("Space");
    // The choice is checked in the shared DataManager state straight after the key, with no
    // further Run.
    EXPECT_EQ(DataManager::LoadDataOnDLC.Language, "CH");

    // A press near the corner is queued as input and handled by the single frame that follows;
    // pointer use must leave the frame hidden.
    engine.input().pointers.push_back({vz::PointerPhase::Press, 5, 5});
    engine.Step(1.0 / 60);
    EXPECT_FALSE(Focus()->frame->gameObject().activeSelf());
}

} // namespace
} // namespace titlescene

namespace titlescene {
namespace {

// The quit question as a keyboard player meets it: asked by Escape, its first key shows the focus, and
// an Escape while it is still coming in closes it once it stands.
TEST_F(KeyboardFocusTest, TheQuitQuestionTakesItsFirstKeys) {
    StartTitle();
    Run(1);
    Key("Escape");
    // Long enough for the question to be active, short enough that it is still fading, which the
    // early Escape below relies on.
    Run(0.1);
    ASSERT_EQ(title->RevStatus, Question::Quit);
    ASSERT_TRUE(title->ReviewMenu->activeSelf());
    Key("Escape"); // early: the question is still fading in
    // Leaves time for the fade in, then the fade out that the remembered Escape starts, plus a
    // margin of 0.2 seconds. The text on the next check is printed on failure, when the question
    // is still open.
    Run(2 * StartManager::DIALOG_SECONDS + 0.2);
    EXPECT_FALSE(title->ReviewMenu->activeSelf()) << "the early Escape was dropped";
    EXPECT_EQ(title->UiStatus, Status::Close);

    // Asks a second time and lets the question come in fully, so the keys below meet it at rest
    // with no focus shown by an earlier key.
    Key("Escape");
    Run(1.5);
    ASSERT_TRUE(title->ReviewMenu->activeSelf());
    // Tab is the first key and has to bring up the focus by itself; Right then has to keep a
    // button focused and framed, whether or not it moves.
    for (const char* key : {"Tab", "Right"}) {
        Key(key);
        EXPECT_NE(Focus()->focused(), nullptr) << key;
        EXPECT_TRUE(Focus()->frame->gameObject().activeSelf()) << key << " showed no focus";
        EXPECT_NE(Focused().find("Button"), std::string::npos) << Focused();
    }
}

} // namespace
} // namespace titlescene
