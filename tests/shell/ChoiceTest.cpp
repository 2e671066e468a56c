// A choice in the real main scene: the question stays in the talk window, the answers are buttons
// there at every screen shape, a tap or the keys take one, the backlog keeps it, and the answer moves
// the story on as a proceed does or lets the event go on.
#include "MainSceneTestEnv.h"

#include "db/SqliteDatabase.h"
#include "dialogue/TalkManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "events/EventLoader.h"
#include "events/EventManager.h"
#include "shell/PlayerControls.h"
#include "state/ConstUtil.h"

#include <fmt/format.h>

using namespace mainscene;

namespace {

constexpr double kChoiceStep = 1.0 / 60;
constexpr int kEvent = 4242; // an event of no object: started by hand

class ChoiceTest : public MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        vz::InputModule::Install(engine, false);
    }
    void TearDown() override {
        vz::InputModule::Uninstall();
        vz::UiSystem::SetScreenSize(1280, 720);
        vz::Camera::SetScreenSize(1280, 720);
        MainSceneTest::TearDown();
    }
    void Key(const char* key) {
        engine.input().keys.push_back({key, true});
        engine.Step(kChoiceStep);
        engine.input().keys.push_back({key, false});
        engine.Step(kChoiceStep);
    }
    void Tap(vz::Vec2 screen) { // screen units, origin lower left
        const float y = static_cast<float>(vz::UiSystem::ScreenHeight()) - screen.y;
        engine.input().pointers.push_back({vz::PointerPhase::Press, screen.x, y});
        engine.Step(kChoiceStep);
        engine.input().pointers.push_back({vz::PointerPhase::Release, screen.x, y});
        engine.Step(kChoiceStep);
    }

    /// The question, the choice and a reply, as the story writes them; started with the scene resumed.
    void StartQuestion(const std::string& sections, const std::string& answers) {
        StartMain();
        Run(0.2);
        SqliteDatabase db(ConstUtil::Game::DB_NAME);
        db.ExecuteNonQuery("DELETE FROM CurrentEvent WHERE eventId == ?;", {kEvent});
        for (const auto& [order, type, command, text] :
             std::vector<std::tuple<int, int, std::string, std::string>>{
                 {0, 0, "ミカ:0:1:0:0.02:0", "どうする？"},
                 {1, 34, sections, answers},
                 {2, 0, "ミカ:0:1:0:0.02:0", "そう。"}}) {
            db.ExecuteNonQuery("INSERT INTO CurrentEvent VALUES (null, ?, 0, ?, ?, ?, ?);",
                               {kEvent, order, type, command, text});
        }
        EventManager* manager = EventManager::Instance();
        ASSERT_TRUE(EventLoader::SetEventToEventManager(*manager, db, kEvent));
        manager->ExecuteNewEventNode(kEvent);
        Run(1);
    }

    static TalkManager* Talk() { return TalkManager::Instance(); }
    static vz::Rect RectOf(const vz::GameObject& o) {
        return o.GetComponent<vz::RectTransform>()->screenRect();
    }
    static vz::GameObject& Answer(int i) {
        return *Talk()->choicePanel.Get()->FindChild("Answer" + std::to_string(i));
    }
    static vz::Vec2 Centre(const vz::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
};

bool RectsMeet(const vz::Rect& a, const vz::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(ChoiceTest, TheQuestionStaysAndATapTakesAnAnswerThatMovesTheStoryOn) {
    StartQuestion("0:3", "そうする|やめておく");
    TalkManager* talk = Talk();
    ASSERT_TRUE(talk->ChoiceOpen());
    EXPECT_EQ(talk->currentText, "どうする？");
    EXPECT_TRUE(talk->currentPanel.Get()->activeInHierarchy()); // the question is still shown
    EXPECT_EQ(EventManager::Instance()->state, EventManager::eStatus::Event);
    EXPECT_EQ(PlayerControls::Instance()->Situation(), PlayerSituation::ChoiceOpen);

    // A tap on the map, Enter before any focus and skip do not take an answer.
    Tap({640, 600});
    Key("Return");
    Run(1);
    ASSERT_TRUE(talk->ChoiceOpen());

    vz::UiSystem::UpdateLayout();
    EXPECT_EQ(vz::GameObject::Find("TalkWindow/TextWindowCanvas/ChoicePanel/Answer0/Text")
                  ->GetComponent<vz::Text>()
                  ->text(),
              "そうする");
    Tap(Centre(RectOf(Answer(1))));
    EXPECT_FALSE(talk->ChoiceOpen());
    EXPECT_EQ(DataManager::LoadData.LastGameSection, 3);
    EXPECT_EQ(EventManager::Instance()->state, EventManager::eStatus::Idle);
    EXPECT_FALSE(talk->textWindowCanvas.Get()->activeSelf()); // the reply after it never ran
    const auto& last = talk->BackLogDic.rbegin()->second;
    EXPECT_EQ(last, (std::array<std::string, 2>{"あなた", "やめておく"}));
}

TEST_F(ChoiceTest, KeysWalkTheAnswersAndSectionZeroGoesOnWithTheEvent) {
    StartQuestion("0:5:0", "はい|いいえ|わからない");
    ASSERT_TRUE(Talk()->ChoiceOpen());
    Key("Down"); // the first key shows the focus on the first answer
    ASSERT_NE(PlayerControls::Instance()->Focused(), nullptr);
    EXPECT_EQ(PlayerControls::Instance()->Focused()->gameObject().name(), "Answer0");
    Key("Down");
    Key("Tab");
    EXPECT_EQ(PlayerControls::Instance()->Focused()->gameObject().name(), "Answer2");
    Key("Return");
    EXPECT_FALSE(Talk()->ChoiceOpen());
    EXPECT_EQ(DataManager::LoadData.LastGameSection, 0);
    Run(1);
    EXPECT_EQ(Talk()->currentText, "そう。"); // the event went on with its next row
    EXPECT_EQ(std::prev(Talk()->BackLogDic.end(), 2)->second[1], "わからない");
}

TEST_F(ChoiceTest, TheAnswersFitEveryScreenShapeClearOfTheBoxAndTheBacklogButton) {
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1280, 720}, {1024, 768}, {720, 1280}, {2560, 1080}}) {
        SCOPED_TRACE(fmt::format("{}x{}", w, h));
        vz::UiSystem::SetScreenSize(w, h);
        vz::Camera::SetScreenSize(w, h);
        StartQuestion("0:0:0:0", "いちばん長い答えを書いてみる|二|三|四");
        ASSERT_TRUE(Talk()->ChoiceOpen());
        Run(0.1);
        vz::UiSystem::UpdateLayout();
        const vz::Rect box = RectOf(*Talk()->currentPanel.Get());
        const vz::Rect plate = RectOf(*Talk()->currentNamePanel.Get());
        const vz::Rect log = RectOf(*Talk()->ViewBackLogButton.Get());
        for (int i = 0; i < 4; ++i) {
            const vz::Rect r = RectOf(Answer(i));
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.width, static_cast<float>(w));
            EXPECT_LE(r.y + r.height, static_cast<float>(h));
            EXPECT_FALSE(RectsMeet(r, box)) << i;
            EXPECT_FALSE(RectsMeet(r, plate)) << i;
            EXPECT_FALSE(RectsMeet(r, log)) << i;
            const vz::Graphic* hit = vz::UiSystem::Raycast(Centre(r));
            EXPECT_TRUE(hit && hit->gameObject().GetComponentInParent<vz::Button>() ==
                                   Answer(i).GetComponent<vz::Button>())
                << i;
            auto* text = Answer(i).FindChild("Text")->GetComponent<vz::Text>();
            EXPECT_LE(text->preferredWidth(), text->gameObject().GetComponent<vz::RectTransform>()->rect().width)
                << i;
        }
        engine.world().Clear();
    }
}

} // namespace
