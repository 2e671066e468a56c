// The desktop controls in the real main scene: keys reach the handlers a tap reaches, with their guards;
// skip and auto-forward at the fixed step; the player's settings; taps on pictures of people.
#include "MainSceneTestEnv.h"

#include <cmath>
#include <fstream>

#include "dialogue/TalkManager.h"
#include "dialogue/TalkText.h"
#include "engine/audio/Speech.h"
#include "engine/input/Gamepads.h"
#include "engine/input/Input.h"
#include "engine/input/InputDispatcher.h"
#include "engine/input/InputModule.h"
#include "engine/platform/Application.h"
#include "engine/render/SpritePicking.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "events/EventManager.h"
#include "map/MapManager.h"
#include "objects/GetTouchPoint.h"
#include "objects/MapObject.h"
#include "objects/Player.h"
#include "shell/DesktopKeys.h"
#include "shell/PlayerControls.h"
#include "shell/PlayerSettings.h"
#include "shell/ReadPages.h"

using namespace mainscene;
using Ui = UtilManager::eUiStatus;
using Talk = TalkManager::eStatus;

namespace {

constexpr double kStep = 1.0 / 60;

class PlayerControlsTest : public MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        vz::InputModule::Install(engine, false);
    }
    void TearDown() override {
        vz::InputModule::Uninstall();
        MainSceneTest::TearDown();
    }
    void KeyDown(const char* key) {
        engine.input().keys.push_back({key, true});
        engine.Step(kStep);
    }
    void KeyUp(const char* key) {
        engine.input().keys.push_back({key, false});
        engine.Step(kStep);
    }
    void Key(const char* key) {
        KeyDown(key);
        KeyUp(key);
    }
    void Tap(float x, float y) { // window pixels, origin top left
        engine.input().pointers.push_back({vz::PointerPhase::Press, x, y});
        engine.Step(kStep);
        engine.input().pointers.push_back({vz::PointerPhase::Release, x, y});
        engine.Step(kStep);
    }
    /// A new game, run until its opening shows a page whole.
    void StartOpeningAtAFinishedPage() {
        StartMain([] { CurrentState::IsNewGame = true; });
        for (int i = 0; i < 600 && TalkManager::Instance()->state != Talk::Done; ++i) {
            engine.Step(kStep);
        }
        ASSERT_EQ(TalkManager::Instance()->state, Talk::Done);
    }
    /// A new game with its opening skipped through: the player stands in the first room, free to walk.
    void FinishOpening() {
        StartMain([] { CurrentState::IsNewGame = true; });
        PlayerSettings::Current().skipUnread = true; // the opening has never been read here
        KeyDown("Left Ctrl");
        Run(12);
        KeyUp("Left Ctrl");
        Run(1);
        ASSERT_EQ(EventManager::Instance()->state, EventManager::eStatus::Idle);
    }
    /// A talk of several pages within a running event, as the event engine starts them.
    void StartTalkInAnEvent(const std::vector<std::string>& pages) {
        StartMain();
        Run(0.2);
        EventManager::Instance()->state = EventManager::eStatus::Event;
        TalkManager::Instance()->StartTalk(pages, "ミカ", "「", "」", 1, 0, 0.05f, false, true);
    }
    PlayerControls* Controls() const { return PlayerControls::Instance(); }
    static TalkManager* talk() { return TalkManager::Instance(); }
};

TEST_F(PlayerControlsTest, EscapeAndTheRightButtonGoThroughTheMenusOwnGuards) {
    StartMainWithFakeEvents();
    ASSERT_NE(Controls(), nullptr);
    Key("Escape");
    Run(0.5);
    EXPECT_EQ(util->UiStatus, Ui::OpenSlidePanel);
    util->PushOpenSavePanelUI();
    Run(0.5);
    ASSERT_EQ(util->UiStatus, Ui::OpenSavePanel);
    Key(vz::Input::MOUSE_RIGHT); // one step back: the save panel closes, the menu stays
    Run(0.5);
    EXPECT_EQ(util->UiStatus, Ui::OpenSlidePanel);
    Key("Escape");
    Run(0.5);
    EXPECT_EQ(util->UiStatus, Ui::Close);
    // While a story event runs the menu does not open, by key as by tap.
    events.running = true;
    Key("Escape");
    Run(0.5);
    EXPECT_EQ(util->UiStatus, Ui::Close);
    // A second press within the animation is dropped as a second tap would be.
    events.running = false;
    Key("Escape");
    Key("Escape");
    EXPECT_EQ(util->UiStatus, Ui::Running);
    Run(0.5);
    EXPECT_EQ(util->UiStatus, Ui::OpenSlidePanel);
}

TEST_F(PlayerControlsTest, TheFocusWalksTheOpenPanelAndEnterPressesIt) {
    StartMainWithFakeEvents();
    Key("Escape");
    Run(0.5);
    Key("Tab"); // shows the focus on the panel's first choice
    ASSERT_NE(Controls()->Focused(), nullptr);
    auto focused = [this] { return Controls()->Focused()->gameObject().name(); };
    EXPECT_EQ(focused(), "SettingsButton"); // the display settings' entry at the panel's top
    EXPECT_TRUE(Controls()->focusFrame.Get()->activeSelf());
    for (const auto& [key, expected] :
         std::vector<std::pair<const char*, const char*>>{{"Down", "SaveButton"},
                                                          {"Down", "LoadButton"},
                                                          {"Down", "TitleButton"},
                                                          {"Down", "HelpButton"},
                                                          {"Left", "PlayerSettingsButton"},
                                                          {"Right", "HelpButton"},
                                                          {"Left", "PlayerSettingsButton"}}) {
        Key(key);
        EXPECT_EQ(focused(), expected) << key;
    }
    Key("Return");
    ASSERT_TRUE(Controls()->PanelShown());
    // The settings panel covers the menu: its own buttons take the focus now.
    Key("Tab");
    EXPECT_EQ(Controls()->Focused()->gameObject().Path(), "PlayerCanvas/SettingsPanel/Dialog/TextSpeed/Down");
    Key("Right");
    EXPECT_EQ(Controls()->Focused()->gameObject().Path(), "PlayerCanvas/SettingsPanel/Dialog/TextSpeed/Up");
    Key("Return");
    EXPECT_FLOAT_EQ(PlayerSettings::Current().textSpeed, 1.25f);
    Key("Escape");
    EXPECT_FALSE(Controls()->PanelShown());
    EXPECT_EQ(util->UiStatus, Ui::OpenSlidePanel); // the panel closed, the menu is still open
    EXPECT_FALSE(Controls()->focusFrame.Get()->activeSelf());
    Key("Tab");
    EXPECT_TRUE(Controls()->focusFrame.Get()->activeSelf());
    Tap(640, 360); // the mouse takes over: the frame goes
    EXPECT_EQ(Controls()->Focused(), nullptr);
    EXPECT_FALSE(Controls()->focusFrame.Get()->activeSelf());
}

TEST_F(PlayerControlsTest, EnterDoesWhatATapDoesToTheTalk) {
    StartTalkInAnEvent({"あいうえおかきくけこ", "さしすせそたちつてと", "なにぬねの"});
    TalkManager* talk = TalkManager::Instance();
    Run(0.2);
    ASSERT_EQ(talk->state, Talk::Stream);
    Key("Return"); // during the reveal: the page completes
    Run(0.05);
    EXPECT_EQ(talk->state, Talk::Done);
    EXPECT_EQ(talk->currentLine, 0);
    Key("Keypad Enter"); // on a finished page: the next one
    EXPECT_EQ(talk->currentLine, 1);
    EXPECT_TRUE(talk->Revealing());
    Key("Return"); // later pages cannot be hurried, by key as by tap
    EXPECT_TRUE(talk->Revealing());
    Run(1);
    // Under the backlog the talk does not move.
    talk->ViewBackLog();
    Key("Space");
    EXPECT_EQ(talk->currentLine, 1);
    Key("Escape");
    EXPECT_FALSE(talk->BackLogCanvas.Get()->activeSelf());
    Key("Space");
    EXPECT_EQ(talk->currentLine, 2);
}

// Alt+Enter is read at the moment Enter goes down, however the frames cut the chord.
TEST_F(PlayerControlsTest, AltEnterCountsInEveryFrameCut) {
    StartOpeningAtAFinishedPage();
    int toggles = 0;
    DesktopKeys::SetAction(DesktopActions::TOGGLE_FULL_SCREEN, [&toggles] { ++toggles; });
    using Frame = std::vector<vz::KeyEvent>;
    const struct {
        const char* what;
        std::vector<Frame> frames;
        int expected;
    } cases[] = {
        {"Alt let go in Enter's frame",
         {{{"Left Alt", true}}, {{"Return", true}, {"Left Alt", false}}, {{"Return", false}}},
         1},
        {"the whole chord in one frame",
         {{{"Left Alt", true}, {"Return", true}, {"Return", false}, {"Left Alt", false}}},
         1},
        {"Alt held since before the window had the focus",
         {{{"Return", true, vz::KEY_MOD_ALT}}, {{"Return", false}}},
         1},
        {"Alt pressed after Enter", {{{"Return", true}, {"Right Alt", true}}, {{"Right Alt", false}}}, 0},
    };
    for (const auto& c : cases) {
        toggles = 0;
        for (const Frame& frame : c.frames) {
            for (const vz::KeyEvent& k : frame) {
                engine.input().keys.push_back(k);
            }
            engine.Step(kStep);
        }
        engine.input().keys.push_back({"Return", false});
        engine.Step(kStep);
        EXPECT_EQ(toggles, c.expected) << c.what;
    }
    DesktopKeys::SetAction(DesktopActions::TOGGLE_FULL_SCREEN, nullptr);
}

// An event that waits for a touch with no talk shown (the "tap the screen" pause, the logo after the
// credits): Enter, Space and keypad Enter are that touch, as the controls promise.
TEST_F(PlayerControlsTest, KeysPassAnEventsWaitForATouch) {
    FinishOpening();
    EventManager* events = EventManager::Instance();
    for (const char* key : {"Return", "Space", "Keypad Enter"}) {
        events->state = EventManager::eStatus::Event;
        events->touchState = EventManager::eTouchStatus::Idle;
        ASSERT_EQ(Controls()->Situation(), PlayerSituation::EventWithoutTalk);
        Key(key);
        EXPECT_EQ(events->touchState, EventManager::eTouchStatus::None) << key << " did not pass the wait";
    }
}

TEST_F(PlayerControlsTest, HidingTheWindowTakesTheNextTapWithoutAdvancing) {
    StartOpeningAtAFinishedPage();
    TalkManager* talk = TalkManager::Instance();
    const std::string page = talk->currentText;
    Key("H");
    const auto* group = talk->textWindowCanvas.Get()->GetComponent<vz::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(util->menuButton.Get()->gameObject().GetComponent<vz::CanvasGroup>()->alpha, 0.0f);
    Tap(640, 600);
    EXPECT_FALSE(Controls()->Hidden());
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(talk->currentText, page);
    Tap(640, 600);
    EXPECT_NE(talk->currentText, page);
}

TEST_F(PlayerControlsTest, TheWheelOpensTheBacklogAndClosesItOnlyPastItsEnd) {
    StartTalkInAnEvent({"あいうえお"});
    TalkManager* talk = TalkManager::Instance();
    for (int i = 0; i < 40; ++i) {
        talk->InsertTextToBackLog("ミカ", "長い会話ログの行 " + std::to_string(i));
    }
    Run(0.5);
    Key(vz::Input::WHEEL_UP);
    Run(0.2);
    vz::GameObject* backlog = talk->BackLogCanvas.Get();
    ASSERT_TRUE(backlog->activeSelf());
    auto* scroll = backlog->GetComponent<vz::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    vz::UiSystem::UpdateLayout();             // the draw would lay the list out
    scroll->SetVerticalNormalizedPosition(1); // the oldest lines: there is more below
    engine.Step(kStep);
    Key(vz::Input::WHEEL_DOWN);
    EXPECT_TRUE(backlog->activeSelf()) << "a step down scrolls a long backlog";
    scroll->SetVerticalNormalizedPosition(0);
    engine.Step(kStep);
    Key(vz::Input::WHEEL_DOWN);
    EXPECT_FALSE(backlog->activeSelf());
    EXPECT_EQ(talk->currentLine, 0); // the talk underneath did not move
}

// Holding Ctrl: every 0.05 s (three fixed steps) one tap's worth: complete the reveal, then turn.
TEST_F(PlayerControlsTest, SkipTapsEveryFiftyMillisecondsAndStopsWithTheTalk) {
    StartTalkInAnEvent({"あいうえおかきくけこ", "さしすせそたちつてと", "なにぬねの", "はひふへほ"});
    PlayerSettings::Current().skipUnread = true;
    TalkManager* talk = TalkManager::Instance();
    KeyDown("Left Ctrl");
    EXPECT_TRUE(Controls()->Skipping());
    std::vector<int> turns; // the frames at which a new page began
    int line = talk->currentLine;
    for (int frame = 0; frame < 30; ++frame) {
        if (talk->currentLine != line) {
            turns.push_back(frame);
            line = talk->currentLine;
        }
        engine.Step(kStep);
    }
    // The first frame completes the first page; from then on a page takes two steps of three frames.
    EXPECT_EQ(turns, (std::vector<int>{3, 9, 15, 21}));
    // The last page closes the talk; with nothing left to read the skip stops, the key still held.
    Run(0.5);
    EXPECT_EQ(talk->state, Talk::Idle);
    EXPECT_FALSE(Controls()->Skipping());
    KeyUp("Left Ctrl");
}

// Auto-forward: a finished page turns 1.5 s + 0.03 s a character after it is shown whole.
TEST_F(PlayerControlsTest, AutoForwardTurnsAFinishedPageAfterItsReadingTime) {
    const std::vector<std::string> pages = {"あいうえおかきくけこ",
                                            "さしすせそたちつてとなにぬねのはひふへほ", "まみむ"};
    StartTalkInAnEvent(pages);
    TalkManager* talk = TalkManager::Instance();
    Key("A");
    ASSERT_TRUE(Controls()->AutoForward());
    for (int line = 0; line < 2; ++line) {
        int frames = 0;
        while (talk->currentLine == line && (talk->state != Talk::Done || talk->Revealing()) &&
               frames < 600) {
            engine.Step(kStep);
            ++frames;
        }
        ASSERT_EQ(talk->currentLine, line);
        int waited = 0;
        while (talk->currentLine == line && waited < 600) {
            engine.Step(kStep);
            ++waited;
        }
        const double expected = 1.5 + 0.03 * TalkText::Utf16Length(pages[static_cast<size_t>(line)]);
        EXPECT_NEAR(waited * kStep, expected, 1.5 * kStep) << "page " << line;
    }
    // Toggled off, a finished page waits for its tap.
    Key("A");
    Run(5);
    EXPECT_EQ(talk->currentLine, 2);
    EXPECT_DOUBLE_EQ(PlayerControls::AutoDelay(20, 2.0f), (1.5 + 0.6) / 2);
}

TEST_F(PlayerControlsTest, ATapOnAPersonsHeadStartsTheirEventAndEmptyFloorStillWalks) {
    FinishOpening();
    MapManager* map = MapManager::Instance();
    MapObject* body = MapObject::PlayerMapObject();
    ASSERT_TRUE(map && body);
    // The first person in the room, and a seen pixel high on their picture.
    MapObject* person = nullptr;
    for (vz::SpriteRenderer* s : vz::SpriteRenderer::All()) {
        for (vz::GameObject* o = &s->gameObject(); o && !person; o = o->parent()) {
            if (MapObject* m = o->GetComponent<MapObject>(); m && m != body && m->isCharacter) {
                person = m;
            }
        }
    }
    ASSERT_NE(person, nullptr) << "the first room has someone to talk to";
    vz::SpriteRenderer* picture = person->PlayerSprite.Get();
    ASSERT_NE(picture, nullptr);
    vz::Camera* camera = vz::Camera::main();
    ASSERT_NE(camera, nullptr);
    const vz::Vec3 anchor = camera->WorldToScreenPoint(picture->transform().position());
    std::optional<vz::Vec2> head;
    for (float up = 120; up > 20 && !head; up -= 2) {
        const vz::Vec2 p{anchor.x, anchor.y + up};
        if (vz::PickSprite(p, [picture](const vz::SpriteRenderer& s) { return &s == picture; })) {
            head = p;
        }
    }
    ASSERT_TRUE(head) << "no seen pixel above the picture's anchor";
    const Point2 offset{person->currentGridPosition.x - body->currentGridPosition.x,
                        person->currentGridPosition.y - body->currentGridPosition.y};
    ASSERT_NE(GetTouchPoint::TapToCell(*head, 1280, 720), offset) << "the head lies over another cell";
    Tap(head->x, 720 - head->y);
    Run(3);
    EXPECT_EQ(EventManager::Instance()->runTileId, person->objId);
}

TEST_F(PlayerControlsTest, ATapOnEmptyFloorWalksThere) {
    FinishOpening();
    MapObject* body = MapObject::PlayerMapObject();
    const Point2 start = body->currentGridPosition;
    const vz::Vec2 floor{640 - 1.72f * 72, 360}; // one cell away, nobody's picture there
    ASSERT_EQ(GetTouchPoint::ObjectPictureAt(floor), nullptr);
    Tap(floor.x, 720 - floor.y);
    Run(2);
    const Point2 step = GetTouchPoint::TapToCell(floor, 1280, 720);
    EXPECT_EQ(body->currentGridPosition, (Point2{start.x + step.x, start.y + step.y}));
}

// Someone standing just in front covers the player's feet with their picture; a tap there stays the
// player's own (a spare tap after a talk must not start the talk again).
TEST_F(PlayerControlsTest, ATapOnThePlayersOwnCellStaysTheirsUnderSomeoneInFront) {
    FinishOpening();
    MapObject* body = MapObject::PlayerMapObject();
    MapObject* mika = MapObject::From(MapManager::Instance()->FindObject(1001));
    ASSERT_TRUE(body && mika);
    const Point2 at = body->currentGridPosition;
    mika->PositionReset(at.x + 1, at.y + 1); // one step towards the viewer
    Run(0.2);
    const vz::Vec2 centre{640, 360};
    ASSERT_EQ(GetTouchPoint::ObjectPictureAt(centre), mika) << "her picture does not reach the player's feet";
    Tap(centre.x, 720 - centre.y);
    Run(4);
    EXPECT_NE(EventManager::Instance()->runTileId, mika->objId) << "her talk started";
    EXPECT_EQ(body->currentGridPosition, at);
}

TEST_F(PlayerControlsTest, DefaultSettingsKeepTheTalksTimingAndAStoredSpeedScalesIt) {
    StartOpeningAtAFinishedPage();
    EXPECT_EQ(PlayerSettings::Current(), PlayerSettings{});
    EXPECT_FLOAT_EQ(TalkManager::revealSpeed, 1.0f);
    TalkManager* talk = TalkManager::Instance();
    const std::string twenty = "あいうえおかきくけこさしすせそたちつてと";
    auto revealSeconds = [&] {
        talk->ResetTalkPanel();
        talk->StartTalk({twenty}, "", "", "", 1, 0, 0.05f, false, true);
        int frames = 0;
        while (talk->state != Talk::Done && frames < 600) {
            engine.Step(kStep);
            ++frames;
        }
        return frames * kStep;
    };
    EXPECT_NEAR(revealSeconds(), 1.0, 1.5 * kStep); // 20 × 0.05 s, and the frame that completes it
    PlayerSettings::Current().textSpeed = 2.0f;
    PlayerSettings::Apply();
    EXPECT_NEAR(revealSeconds(), 0.5, 1.5 * kStep);
    PlayerSettings::Current() = PlayerSettings{};
    PlayerSettings::Apply();
}

TEST(PlayerSettings, RoundTripAndBrokenOrStrangeFiles) {
    vz::test::TempDir dir;
    const auto file = dir.path() / "settings.json";
    EXPECT_EQ(PlayerSettings::Load(file), PlayerSettings{}); // no file: the defaults
    PlayerSettings s;
    s.textSpeed = 1.5f;
    s.musicVolume = 0.3f;
    s.effectVolume = 0.0f;
    s.autoSpeed = 0.5f;
    ASSERT_TRUE(s.Save(file));
    EXPECT_EQ(PlayerSettings::Load(file), s);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "settings.json.tmp"));

    const struct {
        const char* text;
        PlayerSettings expected;
    } cases[] = {
        {"not json", PlayerSettings{}},
        {"[1, 2]", PlayerSettings{}},
        {R"({"textSpeed": 9, "musicVolume": -1})", PlayerSettings{2.0f, 0.0f, 1.0f, 1.0f}},
        {R"({"textSpeed": "fast", "effectVolume": true, "autoSpeed": 0.75})",
         PlayerSettings{1.0f, 1.0f, 1.0f, 0.75f}},
    };
    for (const auto& c : cases) {
        std::ofstream(file) << c.text;
        EXPECT_EQ(PlayerSettings::Load(file), c.expected) << c.text;
    }
}

} // namespace

namespace {

// Skipping passes only pages read before (in this run or an earlier one), unless the settings allow
// all; Tab turns skip on until a page never read; instant speed shows a page whole at once.
TEST_F(PlayerControlsTest, SkipPassesOnlyReadPagesAndTabLatchesIt) {
    const std::vector<std::string> pages = {"一頁目の文です", "二頁目の文です", "三頁目の文です", "四頁目"};
    ReadPages::Reset();
    ReadPages::Current().Mark(pages[0]);
    ReadPages::Current().Mark(pages[1]);
    StartTalkInAnEvent(pages);
    TalkManager* talk = TalkManager::Instance();
    KeyDown("Left Ctrl");
    Run(2);
    EXPECT_EQ(talk->currentLine, 2) << "the skip passed a page never read, or stopped at a read one";
    EXPECT_FALSE(Controls()->Skipping());
    KeyUp("Left Ctrl");
    EXPECT_FALSE(ReadPages::Current().Contains(pages[2])) << "shown whole is not yet read";
    Key("Return");
    Run(0.1);
    EXPECT_EQ(talk->currentLine, 3);
    EXPECT_TRUE(ReadPages::Current().Contains(pages[2])) << "a page left after it was shown whole is read";

    // Tab: skip on without holding anything, off again at the first page never read.
    talk->ResetTalkPanel();
    talk->StartTalk(pages, "ミカ", "「", "」", 1, 0, 0.05f, false, true);
    Key("Tab");
    Run(1);
    EXPECT_EQ(talk->currentLine, 3);
    EXPECT_FALSE(Controls()->Skipping());
    Run(1);
    EXPECT_EQ(talk->currentLine, 3) << "the latched skip went on past a page never read";

    // The record outlives the run: written atomically once the talk is over.
    Key("Return");
    Run(1);
    ASSERT_NE(talk->state, Talk::Stream);
    EventManager::Instance()->state = EventManager::eStatus::Idle;
    talk->ResetTalkPanel();
    Run(0.1);
    const ReadPages stored = ReadPages::Load(ReadPages::File());
    EXPECT_TRUE(stored.Contains(pages[2]));
    EXPECT_FALSE(stored.Contains("一度も出ていない頁"));

    // Instant: the next page is whole a frame after it starts.
    PlayerSettings::Current().instantText = true;
    PlayerSettings::Apply();
    talk->StartTalk({"瞬間に出る長い頁の文章です"}, "", "", "", 1, 0, 0.05f, false, true);
    engine.Step(kStep);
    engine.Step(kStep);
    EXPECT_EQ(talk->state, Talk::Done);
    PlayerSettings::Current() = PlayerSettings{};
    PlayerSettings::Apply();
    ReadPages::Reset();
}

// Self-voicing speaks each page as it starts and the focused button; V turns it off and on again.
TEST_F(PlayerControlsTest, SelfVoicingSpeaksPagesAndTheFocusAndVTogglesIt) {
    vz::Speech& speech = vz::Speech::Instance();
    StartTalkInAnEvent({"一頁目の文です", "二頁目の文です"});
    PlayerSettings::Current().selfVoicing = true;
    const int before = speech.Finished();
    Run(0.2);
    speech.WaitUntilQuiet();
    ASSERT_TRUE(PlayerControls::VoiceAvailable());
    EXPECT_EQ(speech.Finished(), before + 1) << "the first page";
    Run(1);
    Key("Return");
    Run(0.2);
    speech.WaitUntilQuiet();
    EXPECT_EQ(speech.Finished(), before + 2) << "the second page";
    Key("V");
    EXPECT_FALSE(PlayerSettings::Current().selfVoicing);
    EXPECT_FALSE(PlayerSettings::Load().selfVoicing) << "V's choice is kept";
    Key("V");
    EXPECT_TRUE(PlayerSettings::Current().selfVoicing);
    speech.WaitUntilQuiet();
    const int toggled = speech.Finished();
    EventManager::Instance()->state = EventManager::eStatus::Idle;
    talk()->ResetTalkPanel();
    Key("Escape");
    Run(0.5);
    Key("Tab");
    Run(0.1);
    speech.WaitUntilQuiet();
    EXPECT_GT(speech.Finished(), toggled) << "the focused button was not spoken";
    PlayerSettings::Current() = PlayerSettings{};
}

// Text size: the open page is laid out again at once, larger, its box grown to it and on screen; the
// high-contrast box is opaque black with white text and goes back to its design.
TEST_F(PlayerControlsTest, TextSizeRelaysTheOpenPageAndHighContrastTurnsTheBoxBlack) {
    StartTalkInAnEvent(
        {"長い頁の文章です。灯台の光は海の向こうまで届き、船乗りたちは夜ごとにその光を頼りにした。"
         "そして嵐の夜にも、その光は消えることがなかった。"});
    TalkManager* t = TalkManager::Instance();
    Run(5);
    ASSERT_EQ(t->state, Talk::Done);
    vz::Text* text = t->subtitleText.Get();
    auto* box = t->currentPanel.Get()->GetComponent<vz::RectTransform>();
    vz::UiSystem::UpdateLayout();
    const int font = text->fontSize;
    const float height = box->worldRect().height;
    PlayerSettings::Current().textSize = 150;
    PlayerSettings::Apply();
    EXPECT_NEAR(text->fontSize, font * 1.5, 1) << "not laid out again in the frame of the change";
    engine.Step(kStep);
    vz::UiSystem::UpdateLayout();
    EXPECT_NEAR(text->fontSize, font * 1.5, 1);
    const vz::Rect grown = box->worldRect();
    EXPECT_GT(grown.height, height) << "the box did not grow with its text";
    EXPECT_GE(grown.y, 0);
    EXPECT_LE(grown.y + grown.height, 720);
    EXPECT_LE(text->preferredHeight(text->rectTransform()->rect().width),
              text->rectTransform()->rect().height + 1)
        << "the page overflows its box at 150 %";

    auto* image = t->currentPanel.Get()->GetComponent<vz::Image>();
    const std::string sprite = image->sprite();
    PlayerSettings::Current().highContrast = true;
    PlayerSettings::Apply();
    EXPECT_EQ(image->sprite(), "");
    EXPECT_FLOAT_EQ(image->color.a, 1);
    EXPECT_FLOAT_EQ(image->color.r, 0);
    EXPECT_FLOAT_EQ(text->color.r, 1);
    PlayerSettings::Current() = PlayerSettings{};
    PlayerSettings::Apply();
    EXPECT_EQ(image->sprite(), sprite);
    EXPECT_NEAR(text->fontSize, font, 1);
}

// Closing the window mid-talk asks in the check dialog; Escape answers no and the talk goes on, a
// second close while it asks quits, OK quits.
TEST_F(PlayerControlsTest, ClosingTheWindowDuringPlayAsksFirst) {
    StartOpeningAtAFinishedPage();
    const auto closeWindow = [this] {
        vz::InputDispatcher dispatcher;
        vz::PlatformEvents platform;
        platform.quit = true;
        dispatcher.Dispatch(engine.input(), platform);
    };
    closeWindow();
    EXPECT_FALSE(vz::Input::quitRequested()) << "closed without asking";
    Run(0.5);
    ASSERT_EQ(util->CheckStatus, UtilManager::eCheckStatus::Open);
    EXPECT_EQ(TextAt("MenuCanvas/CheckPanel/Text") ? TextAt("MenuCanvas/CheckPanel/Text")->text()
                                                   : util->CheckPanelText.Get()->text(),
              UtilManager::QuestionText(UtilManager::eQuestion::QuitGame));
    Key("Escape"); // no: back to the talk
    Run(0.5);
    EXPECT_EQ(util->CheckStatus, UtilManager::eCheckStatus::Close);
    EXPECT_FALSE(vz::Application::QuitRequested());
    EXPECT_NE(TalkManager::Instance()->state, Talk::Idle) << "the talk did not survive the question";

    closeWindow();
    Run(0.5);
    closeWindow(); // insisting
    EXPECT_TRUE(vz::Input::quitRequested());
    vz::Input::Reset();
    vz::InputModule::Install(engine, false);

    util->PushOKButton(); // the question is still open: yes
    EXPECT_TRUE(vz::Application::QuitRequested());
    vz::Application::ResetQuit();
}

TEST_F(PlayerControlsTest, TheScreenshotNoticeShowsForAFewSeconds) {
    StartMain();
    DesktopKeys::ShowNotice("スクリーンショットを保存：a.png");
    engine.Step(kStep);
    EXPECT_EQ(DesktopKeys::NoticeShown(), "スクリーンショットを保存：a.png");
    Run(DesktopKeys::NOTICE_SECONDS + 0.1);
    EXPECT_EQ(DesktopKeys::NoticeShown(), "");
}

TEST(ReadPages, RoundTripAndADamagedFile) {
    vz::test::TempDir dir;
    const auto file = dir.path() / "read-pages.dat";
    ReadPages pages = ReadPages::Load(file);
    EXPECT_EQ(pages.Size(), 0u);
    EXPECT_TRUE(pages.Mark("あいう"));
    EXPECT_FALSE(pages.Mark("あいう"));
    pages.Mark("えお");
    ASSERT_TRUE(pages.SaveIfDirty(file));
    EXPECT_FALSE(pages.Dirty());
    EXPECT_EQ(ReadPages::Load(file).Size(), 2u);
    EXPECT_TRUE(ReadPages::Load(file).Contains("えお"));
    // Cut short by a crash of the disk: the whole entries are kept.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 3);
    EXPECT_EQ(ReadPages::Load(file).Size(), 1u);
    std::ofstream(file) << "garbage";
    EXPECT_EQ(ReadPages::Load(file).Size(), 0u);
}

// The lift's marker at the left wall of the first room (cell 0,5): a tap on it from the next cell
// opens the floor panel at once, as from afar.
TEST_F(PlayerControlsTest, ATapOnTheLiftMarkerFromTheNextCellOpensTheFloorPanel) {
    FinishOpening();
    MapObject* body = MapObject::PlayerMapObject();
    MapManager* map = MapManager::Instance();
    ASSERT_EQ(map->LayerGetOnMapManager({0, 5}), 900);
    for (const Point2 from : {Point2{3, 5}, Point2{1, 5}}) {
        map->LayerSetOnMapManager(body->currentGridPosition, 0, 0);
        body->PositionReset(from.x, from.y);
        map->LayerSetOnMapManager(from, MapObject::PLAYER_ID, 0);
        Run(0.5);
        // The marker's cell, from the player's: (-dx, 0) is half a step left and half a step up.
        const float dx = static_cast<float>(from.x);
        const vz::Vec2 tap{640 - 0.5f * dx * 1.72f * 72, 360 + 0.5f * dx * 72};
        ASSERT_EQ(GetTouchPoint::TapToCell(tap, 1280, 720), (Point2{-from.x, 0}));
        Tap(tap.x, 720 - tap.y);
        Run(3);
        EXPECT_NE(util->SelectFloorPanelStatus, UtilManager::eSelectFloorPanelStatus::Close)
            << "from " << from.x << "," << from.y << " the player is at " << body->currentGridPosition.x
            << "," << body->currentGridPosition.y;
        util->PushSelectFloorPanel(5);
        Run(1);
    }
    // Down to the basement: the lift leaves the player beside its marker there (8,1 under 8,0).
    Tap(640 - 0.5f * 1.72f * 72, 360 - 0.5f * 72);
    Run(1);
    ASSERT_NE(util->SelectFloorPanelStatus, UtilManager::eSelectFloorPanelStatus::Close);
    util->PushSelectFloorPanel(0);
    Run(4);
    ASSERT_EQ(map->LayerGetOnMapManager({8, 0}), 900);
    ASSERT_EQ(body->currentGridPosition, (Point2{8, 1}));
    const vz::Vec2 up{640 + 0.5f * 1.72f * 72, 360 + 0.5f * 72};
    ASSERT_EQ(GetTouchPoint::TapToCell(up, 1280, 720), (Point2{0, -1}));
    Tap(up.x, 720 - up.y);
    Run(3);
    EXPECT_NE(util->SelectFloorPanelStatus, UtilManager::eSelectFloorPanelStatus::Close)
        << "the player is at " << body->currentGridPosition.x << "," << body->currentGridPosition.y;
}

} // namespace

namespace {

// The keyboard alone on the map: a step a press by the tap's path rules, held keys walk on, a wall
// turns the player, Enter talks to whom the player faces, an arrow into a person reaches them.
TEST_F(PlayerControlsTest, TheKeyboardWalksCellByCellAndEnterTalksToWhomThePlayerFaces) {
    FinishOpening();
    MapObject* body = MapObject::PlayerMapObject();
    MapObject* mika = MapObject::From(MapManager::Instance()->FindObject(1001));
    ASSERT_TRUE(body && mika);
    mika->PositionReset(8, 8); // out of the way
    body->PositionReset(4, 3);
    Run(0.3);
    const struct {
        const char* key;
        Point2 at;
    } steps[] = {{"Right", {5, 3}}, {"S", {5, 4}}, {"Left", {4, 4}},
                 {"W", {4, 3}},     {"D", {5, 3}}, {"Up", {5, 2}}};
    for (const auto& s : steps) {
        Key(s.key);
        Run(0.5);
        EXPECT_EQ(body->currentGridPosition, s.at) << s.key;
    }
    // Up against the wall (row 0 is wall): no step, but the player turns to it.
    Key("Up");
    Run(0.5);
    Key("Left");
    Run(0.5);
    EXPECT_EQ(body->currentGridPosition, (Point2{4, 1}));
    body->RotationObj2(2);
    Key("Up");
    Run(0.5);
    EXPECT_EQ(body->currentGridPosition, (Point2{4, 1})) << "walked into the wall";
    EXPECT_EQ(body->rotate, 0) << "did not turn to the wall";
    // Held, a key walks on cell by cell and stops when let go.
    KeyDown("Down");
    Run(1.2);
    KeyUp("Down");
    Run(0.5);
    EXPECT_GE(body->currentGridPosition.y, 4) << "a held key took one step only";
    const Point2 stopped = body->currentGridPosition;
    Run(1);
    EXPECT_EQ(body->currentGridPosition, stopped);

    // Mika one cell to the right; facing her, Enter starts her talk as a tap on her would.
    body->PositionReset(4, 3);
    mika->PositionReset(5, 3);
    body->RotationObj2(1); // facing away: Enter finds nobody
    Run(0.3);
    Key("Return");
    Run(1);
    EXPECT_NE(EventManager::Instance()->state, EventManager::eStatus::Event);
    body->RotationObj2(2);
    Key("Space");
    Run(1);
    EXPECT_EQ(EventManager::Instance()->runTileId, mika->objId);
    EXPECT_EQ(EventManager::Instance()->state, EventManager::eStatus::Event);
}

// A walking key held while the scene changes does nothing in the new one until pressed again.
TEST_F(PlayerControlsTest, AKeyHeldThroughASceneChangeDoesNotWalk) {
    KeyDown("Right");
    FinishOpening();
    MapObject* body = MapObject::PlayerMapObject();
    const Point2 at = body->currentGridPosition;
    Run(1);
    EXPECT_EQ(body->currentGridPosition, at);
    KeyUp("Right");
}

// The virtual gamepad alone: Start opens the menu, the D-pad moves its focus, A presses, B steps
// back; on the map the stick walks; pulled out mid-walk, the player stops.
TEST_F(PlayerControlsTest, TheGamepadPlaysThroughTheSameTable) {
    FinishOpening();
    vz::Gamepads* pads = vz::InputModule::Pads();
    ASSERT_NE(pads, nullptr);
    const auto button = [&](const char* name) {
        ASSERT_TRUE(pads->SetVirtualButton(name, true));
        engine.Step(kStep);
        pads->SetVirtualButton(name, false);
        engine.Step(kStep);
    };
    button("Start");
    Run(0.5);
    EXPECT_EQ(util->UiStatus, Ui::OpenSlidePanel);
    button("Down");
    ASSERT_NE(Controls()->Focused(), nullptr);
    EXPECT_EQ(Controls()->Focused()->gameObject().name(), "SettingsButton");
    button("Down");
    EXPECT_EQ(Controls()->Focused()->gameObject().name(), "SaveButton");
    button("A");
    Run(0.5);
    EXPECT_EQ(util->UiStatus, Ui::OpenSavePanel);
    button("B");
    Run(0.5);
    EXPECT_EQ(util->UiStatus, Ui::OpenSlidePanel);
    button("B");
    Run(0.5);
    EXPECT_EQ(util->UiStatus, Ui::Close);

    MapObject* body = MapObject::PlayerMapObject();
    MapObject* mika = MapObject::From(MapManager::Instance()->FindObject(1001));
    mika->PositionReset(8, 8);
    body->PositionReset(2, 3);
    Run(0.3);
    pads->SetVirtualStick(0.9f, 0.1f);
    Run(0.8);
    const Point2 walked = body->currentGridPosition;
    EXPECT_GT(walked.x, 2) << "the stick did not walk";
    ASSERT_TRUE(pads->DetachVirtual()); // pulled out with the stick pushed
    Run(1);
    const Point2 stopped = body->currentGridPosition;
    Run(1);
    EXPECT_EQ(body->currentGridPosition, stopped) << "the player walks on with nobody at the pad";
}

} // namespace
