// Presentation commands: the talk hand-over, curtain timing, the map change behind the curtain, sound
// clips, the scaled title texts and the title calls that leave the event to the menu or the credits.
#include "audio/SoundManager.h"
#include "dialogue/CreditPanel.h"
#include "dialogue/DialogueComponents.h"
#include "dialogue/TalkManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "events/EventTestWorld.h"
#include "events/PresentationObjects.h"
#include "objects/MapObject.h"
#include "settings/SettingsComponents.h"
#include "state/CurrentState.h"

#include <filesystem>
#include <functional>
#include <optional>

using eventtest::EventRow;

namespace {

// Builds the row of a talk command: code 0, on map 109, with the spoken text in the last column.
// Both strings go into the SQL literal as they are, so a test text must not contain a single
// quote.
std::string TalkRow(int key, int order, const std::string& command, const std::string& text) {
    return fmt::format("INSERT INTO CurrentEvent VALUES (null, {}, 109, {}, 0, '{}', '{}');", key, order,
                       command, text);
}

// Extends the event world with what presentation commands touch: the UI prefabs, a sound manager
// and a recording audio backend. The tests put the command under test first and Marker after it;
// whether Continued() is true then tells if the command has let the event go on.
class PresentationCommandTest : public eventtest::EventTestWorld {
protected:
    void SetUp() override {
        EventTestWorld::SetUp();
        const std::filesystem::path assets = VZ_SOURCE_DIR "/assets";
        for (const char* folder : {"Prefabs/UI", "animations"}) {
            std::filesystem::copy(assets / folder, dir / "assets" / folder,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        }
        // One byte is enough for a clip here: the tests only look at the calls the null backend
        // has recorded.
        dir.Write("assets/sound/menu/talk.wav", "x");
        dir.Write("assets/sound/se/12.wav", "x");
        vz::Audio::SetBackend(&backend);
        vz::RegisterUiComponents();
        RegisterDialogueComponents();
        RegisterSettingsComponents(); // the credits' Chinese texts
        vz::GameObject* o = vz::GameObject::Create("SoundManager");
        o->AddComponent<vz::AudioSource>()->playOnAwake = false;
        vz::GameObject::Create("subAudio", o)->AddComponent<vz::AudioSource>()->playOnAwake = false;
        vz::GameObject::Create("SEAudio", o)->AddComponent<vz::AudioSource>()->playOnAwake = false;
        // Added last, when its own audio source and the two named children already exist.
        sound = o->AddComponent<SoundManager>();
        sound->MenuSE = {"sound/menu/talk"};
        // Thirteen entries make index 12 valid, the effect that the row "3:12:1.5" asks for; the
        // others stay empty.
        sound->SE.assign(13, "");
        sound->SE[12] = "sound/se/12";
    }
    void TearDown() override {
        // The backend is a member of the fixture, so the process-wide pointer to it must be
        // cleared before the fixture is destroyed.
        vz::Audio::SetBackend(nullptr);
        // The scale is process-wide too; without this the 1.5 set by the title card test would
        // carry over into later tests.
        CurrentState::fontScale = 1.0f;
        EventTestWorld::TearDown();
    }
    // Counts the recorded one-shot plays whose clip path contains the given part. The count runs
    // from the start of the test, so a later check includes earlier plays.
    int OneShots(const std::string& clip) const {
        int n = 0;
        for (const auto& c : backend.Calls()) {
            n += c.op == vz::NullAudioBackend::Op::PlayOneShot && c.clip.find(clip) != std::string::npos;
        }
        return n;
    }
    // Gives null if the prefab cannot be instantiated or has no TalkManager on its root, which is
    // why callers assert on it first.
    TalkManager* Window() {
        vz::GameObject* window = vz::Resources::Instantiate("Prefabs/UI/TalkWindow");
        return window ? window->GetComponent<TalkManager>() : nullptr;
    }
    /// The number of times "Continued" (an elevator command after the tested one) has run.
    static std::string Marker(int order) { return EventRow(-109, 109, order, 31, "3"); }
    // Reads a state, not a count: once Marker has run, it stays true until the elevator state is
    // changed. Loops over several cases therefore set it back to 0, or the next case would pass
    // without continuing.
    bool Continued() const { return Elevator() == 3; }

    // Takes its time from the engine's clock, so recorded audio follows the time that Run()
    // advances and not real time.
    vz::NullAudioBackend backend{[this] { return engine.clock().Time(); }};
    SoundManager* sound = nullptr;
};

// The "//" splits the text into two pages, each shown in its own brackets. The first touch turns
// the page; the second ends the talk and runs the next node within the same call. Two touches give
// one sound in total.
TEST_F(PresentationCommandTest, TalkInBracketsShowsPagesAndTheFirstTouchSounds) {
    TalkManager* talk = Window();
    ASSERT_NE(talk, nullptr);
    BuildMap(TalkRow(-109, 0, "ミナ:0:1:0:0.05:0", "おはよう。//いい天気。") + Marker(1));

    events->ExecuteNewEventNode(-109);
    Run(0.5);
    EXPECT_EQ(talk->subtitleText.Get()->text(), "「おはよう。」");
    talk->NextTextForTouchPanel();
    Run(0.5);
    EXPECT_EQ(talk->subtitleText.Get()->text(), "「いい天気。」");
    EXPECT_FALSE(Continued());
    talk->NextTextForTouchPanel();
    EXPECT_TRUE(Continued());
    EXPECT_EQ(OneShots("talk"), 1);
}

TEST_F(PresentationCommandTest, TalkWithSevenFieldsIsSilentAndBrokenTalksNeverStall) {
    TalkManager* talk = Window();
    ASSERT_NE(talk, nullptr);
    BuildMap(TalkRow(-109, 0, "ミナ:0:1:0:0:0:x", "一//二") + TalkRow(-109, 1, "ミナ:0:9", "三") + Marker(2));

    events->ExecuteNewEventNode(-109);
    // The first touch turns from the first page to the second, the second touch ends this talk and
    // starts the next row.
    for (int touch = 0; touch < 2; ++touch) {
        Run(0.2);
        talk->NextTextForTouchPanel();
    }
    EXPECT_EQ(OneShots("talk"), 0);
    // Three fields and a panel out of range: shown in the panels already up, and it still ends.
    Run(0.2);
    EXPECT_EQ(talk->subtitleText.Get()->text(), "「三」");
    Run(0.2);
    talk->NextTextForTouchPanel();
    EXPECT_TRUE(Continued());
}

// Covers four forms: a second field of 1 continues at once, a missing one or another value such as
// 7 waits 2.5 s, and an unknown effect such as 99 does not wait at all.
TEST_F(PresentationCommandTest, SceneEffectWaitsForTheCurtainUnlessAskedNotTo) {
    struct Case {
        const char* command;
        double continuesAfter;
    };
    for (const Case c : {Case{"0:1", 0.0}, Case{"0", 2.5}, Case{"99", 0.0}, Case{"0:7", 2.5}}) {
        SCOPED_TRACE(c.command);
        BuildMap(EventRow(-109, 109, 0, 3, c.command) + Marker(1));
        events->ExecuteNewEventNode(-109);
        if (c.continuesAfter > 0) {
            // Brackets the moment from both sides: at 2.45 s the event must still wait, at 2.55 s
            // it must have gone on.
            Run(c.continuesAfter - 0.05);
            EXPECT_FALSE(Continued());
            Run(0.1);
        }
        EXPECT_TRUE(Continued());
        events->SetElevatorState(0);
    }
    EXPECT_TRUE(curtain->GetTrigger("FadeOut_Black")); // no controller in this world: the trigger stays set
}

// Two of these commands run the following nodes from inside their own call and do their work only
// afterwards. The order shows because the event ends within that nested run, before the outer
// command has finished.
TEST_F(PresentationCommandTest, CommandsThatContinueFirstDoTheirWorkAfterTheNodesThatFollow) {
    vz::GameObject* solid = vz::GameObject::Create("SolidPlayerScreen");
    events->SolidPlayerScreen = solid->AddComponent<vz::Animator>();
    // Starts as true so that the work of effect 20, which clears it, can be seen.
    events->SolidPlayerScreen.Get()->SetBool("Black", true);
    vz::GameObject* caption = vz::GameObject::Create("startChapter");
    events->startChapter = caption->AddComponent<vz::Text>();

    struct Case {
        int code;
        const char* command;
        std::function<bool()> workDone;
    };
    const Case cases[] = {
        {3, "20:1", [this] { return curtain->GetTrigger("FadeOut_Black_mHalf"); }},
        {21, "20", [this] { return !events->SolidPlayerScreen.Get()->GetBool("Black"); }},
        {16, "4", [caption] { return caption->activeSelf(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Hidden again for each case, so that an active caption can only come from the command
        // being tested.
        caption->SetActive(false);
        // The event ends with the node after the command: its end sees what came before the work.
        BuildMap(EventRow(-109, 109, 0, c.code, c.command) + Marker(1));
        // Empty until the exit callback runs, which tells "the event never ended" apart from "it
        // ended before the work was done".
        std::optional<bool> doneAtEnd;
        events->SetExitEventCallback([&] { doneAtEnd = c.workDone(); });
        events->ExecuteNewEventNode(-109);
        EXPECT_TRUE(Continued());
        ASSERT_TRUE(doneAtEnd.has_value());
        EXPECT_EQ(*doneAtEnd, c.code == 16); // the chapter caption is shown before continuing
        // No time has been run since the event started, so the late work is still part of the same
        // call.
        EXPECT_TRUE(c.workDone());
        events->SetElevatorState(0);
    }
    Run(6.5);
    EXPECT_FALSE(caption->activeSelf()); // hidden 6 s later
}

// An effect that has nothing to do must still pass control on; otherwise the event would hang at
// that node. No time is run, so it has to continue within the call itself.
TEST_F(PresentationCommandTest, UndefinedSecondEffectsContinue) {
    for (const char* effect : {"36", "-1", "21"}) { // 21: object 1005 is not on the map
        SCOPED_TRACE(effect);
        BuildMap(EventRow(-109, 109, 0, 21, effect) + Marker(1));
        events->ExecuteNewEventNode(-109);
        EXPECT_TRUE(Continued());
        events->SetElevatorState(0);
    }
}

// A layer belongs to a single game object, so the child is checked as well as the root.
TEST_F(PresentationCommandTest, PlayerLayerEffectMovesTheWholeObjectSoItsPicturesAreDrawn) {
    BuildMap(ObjRow(1005, 109, 2, 2, 1, 2) + EventRow(-109, 109, 0, 21, "21") + Marker(1));
    events->ExecuteNewEventNode(-109);
    EXPECT_TRUE(Continued());
    MapObject* object = events->FindEventObject(1005, "test");
    ASSERT_NE(object, nullptr);
    vz::GameObject* child = object->gameObject().FindChild("Balloon");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(object->gameObject().layer(), vz::Layers::NameToLayer("Player"));
    EXPECT_EQ(child->layer(), vz::Layers::NameToLayer("Player"));
}

TEST_F(PresentationCommandTest, MapMoveWithoutCurtainChangesTheMapAtOnceAndKeepsTheSection) {
    WriteFloor(110, 5, 5);
    Asset("Prefabs/Map110.json", R"({"name": "Map110"})");
    // Ten entries make index 9 valid, where the picture prefab of map 110 is put.
    box->mapImagePrefab.resize(10, "");
    box->mapImagePrefab[9] = "Prefabs/Map110";
    DataManager::LoadData.LastGameSection = 4;
    // The row names map 110 and cell (1, 2), which lies inside the 5 × 5 floor written above.
    BuildMap(EventRow(-109, 109, 0, 4, "4:110:1:2:0:-1") + Marker(1));

    events->ExecuteNewEventNode(-109);
    EXPECT_EQ(DataManager::LoadData.LastMapId, 110);
    EXPECT_EQ(playerBody->currentGridPosition, (Point2{1, 2}));
    EXPECT_EQ(DataManager::LoadData.LastGameSection, 4);
    EXPECT_FALSE(Running()); // the move ends the event: the node after it never runs
    EXPECT_EQ(Elevator(), 0);
}

// None of the three rows holds up the event. The first brings the volume to 0.5 over 2 s, the
// second plays effect 12 after 1.5 s: nothing at 1.4 s, one play at 1.6 s, and the fade is over at
// 2.1 s.
TEST_F(PresentationCommandTest, SoundClipsFadeTheVolumeAndDelayEffects) {
    BuildMap(EventRow(-109, 109, 0, 15, "5:0.5:2") + EventRow(-109, 109, 1, 15, "3:12:1.5") +
             EventRow(-109, 109, 2, 15, "9:1") + Marker(3));
    events->ExecuteNewEventNode(-109);
    EXPECT_TRUE(Continued());
    Run(1.4);
    EXPECT_EQ(OneShots("se/12"), 0);
    Run(0.2);
    EXPECT_EQ(OneShots("se/12"), 1);
    Run(0.5);
    EXPECT_FLOAT_EQ(sound->gameVolume, 0.5f);
}

TEST(ScaleSizeTags, ScalesWellFormedTagsAndLeavesTheRest) {
    using Presentation::ScaleSizeTags;
    EXPECT_EQ(ScaleSizeTags("<size=40>春</size>", 1.5f), "<size=60>春</size>");
    // The result is cut, not rounded: 41 × 0.85 = 34.85 gives 34. The number outside the tag stays
    // as it is.
    EXPECT_EQ(ScaleSizeTags("<size=41>春</size> 1999", 0.85f), "<size=34>春</size> 1999");
    EXPECT_EQ(ScaleSizeTags("第3話", 1.5f), "第3話");
    // No digits, a letter among the digits, no closing bracket, and a number too large for a
    // 64-bit integer: each text comes back whole.
    for (const char* malformed :
         {"<size=>春", "<size=4x0>春", "<size=40 春", "<size=99999999999999999999>春"}) {
        EXPECT_EQ(ScaleSizeTags(malformed, 1.5f), malformed);
    }
}

// The subtitle is set in the starting call, with 40 × 1.5 = 60 in its tag, while the event waits
// and has gone on by 3.05 s.
TEST_F(PresentationCommandTest, TitleCardShowsTheScaledSubtitle) {
    vz::GameObject* card = vz::GameObject::Create("titlecallSubTitle");
    events->titlecallSubTitle = card->AddComponent<vz::Text>();
    CurrentState::fontScale = 1.5f;
    BuildMap(EventRow(-109, 109, 0, 16, "2:<size=40>はじまり</size>") + Marker(1));

    events->ExecuteNewEventNode(-109);
    EXPECT_EQ(events->titlecallSubTitle.Get()->text(), "<size=60>はじまり</size>");
    EXPECT_FALSE(Continued());
    Run(3.05);
    EXPECT_TRUE(Continued());
}

// Adds the save offer to the calls that the recording menu notes down.
class OfferRecordingMenu : public eventtest::RecordingMenu {
public:
    void StartTitleCallSaveMethod() override { calls.push_back("StartTitleCallSaveMethod"); }
};

// The command hands control to the menu and runs nothing further by itself.
// AdditionalRunEventNode() stands for the menu's answer and takes the event to the next node.
TEST_F(PresentationCommandTest, ChapterBreakLeavesTheEventToTheSaveOffer) {
    OfferRecordingMenu offer;
    IGameMenu::SetCurrent(&offer);
    BuildMap(EventRow(-109, 109, 0, 16, "0") + Marker(1));

    events->ExecuteNewEventNode(-109);
    EXPECT_EQ(offer.calls, std::vector<std::string>{"StartTitleCallSaveMethod"});
    EXPECT_FALSE(Continued()); // the menu continues once the player has answered
    events->AdditionalRunEventNode();
    EXPECT_TRUE(Continued());
    // The offer is a local object, so the fixture's menu must be current again before it goes out
    // of scope. The checks above are EXPECTs because a failing ASSERT would return before this
    // line.
    IGameMenu::SetCurrent(&menu);
}

TEST_F(PresentationCommandTest, EndOfStoryMarksTheStoryClearedAndRollsTheCredits) {
    events->CreditPanelPref = "Prefabs/UI/CreditPanelPref";
    BuildMap(EventRow(-109, 109, 0, 16, "6") + Marker(1));

    events->ExecuteNewEventNode(-109);
    // Checked before any time runs: the cleared mark is written in the starting call, not at the
    // end of the credits.
    EXPECT_EQ(CountRows("GameState", "id = 0 AND value1 = 1"), 1);
    Run(0.6);
    vz::GameObject* panel = vz::GameObject::Find("CreditPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->GetComponent<CreditPanel>(), nullptr);
    EXPECT_FALSE(Continued());

    // The whole roll: a touch during it does nothing, the touch after it continues the event.
    Run(30);
    // True means that the event took the touch, even though the roll, now 30.6 s in, ignores it.
    EXPECT_TRUE(events->RouteTouchToEvent());
    EXPECT_FALSE(Continued());
    Run(40);
    EXPECT_TRUE(events->RouteTouchToEvent());
    EXPECT_TRUE(Continued());
}

} // namespace
