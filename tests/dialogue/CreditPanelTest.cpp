/*
 * Opens the credits panel from its real prefab and checks its two modes, the timed roll and the
 * short list that a button closes. Open sets the language and creates the panel, then StartRoll or
 * NormalViewing picks the visible rows and their paddings. After that the tests move engine time
 * by hand and watch the content rise to FlowTarget and the callback fire.
 */
#include <gtest/gtest.h>

#include <string>

#include "dialogue/CreditPanel.h"
#include "dialogue/DialogueComponents.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "settings/SettingsComponents.h"
#include "state/DataManager.h"

namespace {

// The real credits template on an unscaled 1920 × 1080 canvas, so layout units are screen pixels.
class CreditPanelTest : public ::testing::Test {
protected:
    // The component types are registered before the first prefab is loaded, since the prefab
    // refers to them. The save data is static, so it is reset here to keep a language set by an
    // earlier test from leaking in.
    CreditPanelTest() {
        vz::RegisterUiComponents();
        RegisterDialogueComponents();
        RegisterSettingsComponents(); // the credits' Chinese texts
        vz::Resources::SetRoot(VZ_SOURCE_DIR "/assets");
        vz::UiSystem::SetScreenSize(1920, 1080);
        DataManager::LoadDataOnDLC = SaveDataOnDLC{};
        canvas = vz::GameObject::Create("Canvas");
        canvas->AddComponent<vz::RectTransform>();
        canvas->AddComponent<vz::Canvas>();
    }
    // The resource root is shared by the whole process, so the usual folder is put back for the
    // tests that follow.
    ~CreditPanelTest() override { vz::Resources::SetRoot("assets"); }

    // The language has to be set before the panel is created and started, as it decides which rows
    // appear.
    void Open(const std::string& language) {
        DataManager::LoadDataOnDLC.Language = language;
        panel = CreditPanel::Create("Prefabs/UI/CreditPanelPref", canvas);
        ASSERT_NE(panel, nullptr);
    }
    // Paths start below the scrolled content. Pad and Shown use the result at once, so a path has
    // to exist in the template.
    vz::GameObject* Row(const std::string& path) const {
        return panel->gameObject().FindChild("Viewport/Content/" + path);
    }
    vz::Padding Pad(const std::string& path) const {
        return Row(path)->GetComponent<vz::LayoutGroup>()->padding;
    }
    bool Shown(const std::string& path) const { return Row(path)->activeSelf(); }

    vz::Engine engine;
    vz::GameObject* canvas = nullptr;
    CreditPanel* panel = nullptr;
};

TEST_F(CreditPanelTest, TheRollPadsFromTheScreenSizeInEitherLanguage) {
    for (const std::string language : {"JP", "CH"}) {
        Open(language);
        int calls = 0;
        panel->StartRoll([&calls] { ++calls; });
        // 1188 is 1.1 times the screen height of 1080, and the 1026 below is 0.95 times.
        EXPECT_EQ(Pad("Element1").top, 1188) << language;
        const vz::Padding last = Pad("Element11");
        EXPECT_EQ(last.top, 1026) << language;
        // 33% of 1920 is 633.6 and of 1080 is 356.4; the fractions are dropped.
        EXPECT_EQ(last.left, 633) << language;
        EXPECT_EQ(last.right, 633) << language;
        EXPECT_EQ(last.bottom, 356) << language;
        // During the roll the viewer can neither close the panel by its button nor drag the
        // content.
        EXPECT_FALSE(panel->gameObject().FindChild("Button")->activeSelf());
        EXPECT_FALSE(panel->gameObject().GetComponent<vz::ScrollRect>()->vertical);
        const bool chinese = language == "CH";
        for (const char* row : {"ElementCH1", "ElementCH2", "ElementCH3"}) {
            EXPECT_EQ(Shown(row), chinese) << language << " " << row;
        }
        EXPECT_EQ(Shown("Element11/LogoImageSprite"), !chinese) << language;
        EXPECT_EQ(Shown("Element11/LogoImageSpriteCH"), chinese) << language;
        if (chinese) {
            // 39% of 1920 is 748.8, cut to 748.
            EXPECT_EQ(Pad("ElementCH2").left, 748);
            EXPECT_EQ(Pad("ElementCH2").right, 748);
        }
        // The callback refers to the local counter, so the panel has to go before this pass of the
        // loop ends. The step lets the engine settle before the next panel opens.
        vz::GameObject::Destroy(&panel->gameObject());
        engine.Step(1.0 / 60.0);
    }
}

TEST_F(CreditPanelTest, TheRollRisesForSixtySecondsAndCallsBackOnceThreeSecondsLater) {
    Open("JP");
    int calls = 0;
    panel->StartRoll([&calls] { ++calls; });
    engine.Step(1.0 / 60.0); // the frame in which the layout takes the paddings
    const vz::RectTransform* content = panel->ContentRect.Get();
    ASSERT_NE(content, nullptr);
    // Rows 1 and 11 alone hold more than two screens, so the content rises by its height less one screen.
    EXPECT_GT(content->size().y, 2 * 1080.0f);
    EXPECT_FLOAT_EQ(panel->FlowTarget(), content->size().y - 1080.0f);

    engine.Run(30.0);
    // Half the time gives half the way, so the rise is linear. The 1% tolerance covers the extra
    // frame stepped above.
    EXPECT_NEAR(content->anchoredPosition().y, panel->FlowTarget() / 2, panel->FlowTarget() * 0.01f);
    engine.Run(30.0);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, panel->FlowTarget());
    // Brings the time to about 62.9 s, just short of 60 s of rising plus 3 s of waiting; the next
    // 0.2 s cross that mark.
    engine.Run(2.9);
    EXPECT_EQ(calls, 0);
    engine.Run(0.2);
    EXPECT_EQ(calls, 1); // about 63 s after the roll began
    engine.Run(10.0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(panel->IsAlive()); // what follows is the caller's choice
}

TEST_F(CreditPanelTest, NormalViewShowsTheShortListInEitherLanguageAndClosesByItsButton) {
    for (const std::string language : {"JP", "CH"}) {
        Open(language);
        panel->NormalViewing();
        EXPECT_EQ(Row("Element1/Text")->GetComponent<vz::Text>()->text(), "制作");
        for (const char* row : {"Element7", "Element8", "Element9", "Element10", "Element11"}) {
            EXPECT_FALSE(Shown(row)) << language << " " << row;
        }
        EXPECT_TRUE(Shown("Element6"));
        // Element6 is the last numbered row still shown, so it gets the closing space: a tenth of
        // 1080.
        EXPECT_EQ(Pad("Element6").bottom, 108) << language;
        const bool chinese = language == "CH";
        for (const char* row : {"ElementCH1", "ElementCH2", "ElementCH3"}) {
            EXPECT_EQ(Shown(row), chinese) << language << " " << row;
        }
        // In Japanese the row is hidden and its padding stays at 0.
        EXPECT_EQ(Pad("ElementCH2").left, chinese ? 748 : 0) << language;
        EXPECT_TRUE(panel->gameObject().GetComponent<vz::ScrollRect>()->vertical);

        vz::GameObject* button = panel->gameObject().FindChild("Button");
        ASSERT_TRUE(button->activeSelf());
        // Pressing the button destroys the panel, so `panel` and `button` dangle afterwards; the
        // weak reference is what can still be asked.
        vz::WeakRef<vz::GameObject> self(&panel->gameObject());
        button->GetComponent<vz::Button>()->Press();
        EXPECT_FALSE(self) << language;
    }
}

TEST_F(CreditPanelTest, ARollWithoutCallbackLeavesThePanelOnScreen) {
    Open("JP");
    // Calling an empty std::function would throw, so the roll has to test for it. The 70 s run
    // well past the moment at which a callback would be due.
    panel->StartRoll({});
    engine.Run(70.0);
    EXPECT_TRUE(panel->IsAlive());
    EXPECT_FLOAT_EQ(panel->ContentRect->anchoredPosition().y, panel->FlowTarget());
}

} // namespace
