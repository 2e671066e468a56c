/*
 * Drives the play-time kit inside one process through login, countdown, forced quit and retries,
 * and checks what the player would see. A typical test stores a user, sets the fake service's
 * answer or the device clock, and calls Start; it then moves time with Run and reads the current
 * dialog, the notice, the label and the recorded quits. Time is the sum of engine steps and
 * extraMs, so half an hour of play needs no real waiting. The kit's state is shared across the
 * process, so tests that loop over cases call ResetForTests before storing the next user.
 */
#include "KitTestEnv.h"

#include "engine/core/AppLifecycle.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "playtime/CommonConfig.h"
#include "playtime/CountTimeService.h"
#include "playtime/LimitTipDialog.h"
#include "playtime/PTKRoot.h"
#include "playtime/PlayTimeCore.h"
#include "playtime/PlayTimePlatform.h"

using namespace ptktest;

namespace {

// Both tokens have 32 characters, the length the kit gives a foreign user's token. A shorter one
// leads to registration instead of login, as a later test shows.
constexpr const char* MINOR_TOKEN = "0123456789abcdef0123456789abcde1";
constexpr const char* ADULT_TOKEN = "fedcba9876543210fedcba9876543210";

// The answer carries whole seconds, so the milliseconds from At are divided by 1000 and a fraction
// is lost. A null time sends 0, which leaves the decision to the device clock.
std::string MinorAnswer(int restriction, const char* time) {
    const int64_t seconds = time ? At(time) / 1000 : 0;
    return nlohmann::json{{"isok", true},
                          {"accountType", 2},
                          {"age", 14},
                          {"restrictType", restriction},
                          {"saveTimeStamp", seconds}}
        .dump();
}

// Gives "" both when there is no canvas and when the notice is inactive. A notice that has faded
// to alpha 0 is still active, so this cannot tell it from a visible one.
std::string Notice() {
    PTKRoot* root = PTKRoot::Existing();
    return root && root->PopCountTimeTip()->activeSelf() ? root->PopupTipText() : "";
}

// Checks that the label is active before reading it, so text left in a hidden label does not
// count.
std::string Label() {
    PTKRoot* root = PTKRoot::Existing();
    return root && root->LabelCountDown()->activeSelf() ? root->CountDownText() : "";
}

// Builds the expected notice from the configured message, so rewording that message needs no
// change here. The placeholder must be present: without it find returns npos and replace throws.
std::string Remain(int minutes) {
    std::string text = CommonConfig::Instance().strictRemainMessage;
    text.replace(text.find("#分钟#"), std::string("#分钟#").size(), std::to_string(minutes) + "分钟");
    return "温馨提醒 : " + text;
}

} // namespace

TEST_F(KitTest, AForeignDeviceGetsAnAdultAtOnceWithoutRequestOrCanvas) {
    // Replaces the CN region set by the fixture, so it has to come before Start.
    vz::DeviceInfo::SetRegionOverride("JP");
    Start();
    EXPECT_TRUE(PlayTimeCore::Instance().isForeign);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(last.accountType, 4);
    EXPECT_EQ(last.age, 18);
    EXPECT_EQ(last.restrictType, 0);
    EXPECT_EQ(last.token.size(), 32u);
    EXPECT_EQ(PTKRoot::Existing(), nullptr);
    EXPECT_EQ(service.Count(), 0u);
    EXPECT_EQ(CountTimeService::timerStatus(), CountTimeService::e_TimerStatus::Stop);
}

TEST_F(KitTest, AStoredAdultPlaysWithoutRequestAndTheCanvasGoes) {
    StoreUser(ADULT_TOKEN, 4, 30);
    Start();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(last.token, ADULT_TOKEN);
    EXPECT_EQ(service.Count(), 0u);
    EXPECT_EQ(PTKRoot::Existing(), nullptr);
    ASSERT_TRUE(PlayTimeKit::getCurrentUser());
    // Age 30 shows that the stored user was used; the adult made up for a foreign device is 18.
    EXPECT_EQ(PlayTimeKit::getCurrentUser()->age, 30);
    EXPECT_EQ(quit.results, std::vector<int>{PlayTimeKit::CALLBACK_CODE_LOGIN_SUCCESS})
        << "the game hears of it";
}

TEST_F(KitTest, AFourteenYearOldAtHalfPastEightCountsDownToTheForcedQuit) {
    StoreUser(MINOR_TOKEN, 2, 14);
    service.answer = MinorAnswer(2, "2026-12-25T20:30:00+08:00");
    Start();
    ASSERT_EQ(service.Count(), 1u);
    EXPECT_EQ(service.requests[0]["state"], "login");
    EXPECT_EQ(service.requests[0]["token"], MINOR_TOKEN);
    EXPECT_EQ(service.requests[0]["bundleId"], "com.example.virizavo");

    LimitTipDialog* notice = LimitTipDialog::Current();
    ASSERT_NE(notice, nullptr);
    const CommonConfig& config = CommonConfig::Instance();
    EXPECT_EQ(notice->content(), config.mentionMessage + config.strictLoginMessage);
    EXPECT_EQ(notice->dialogType(), LimitTipDialog::e_DialogType::TIME_LIMIT);
    // The time left runs to one millisecond past nine: 30 minutes are 1,800,000 ms, plus 1.
    EXPECT_EQ(CountTimeService::timeLeftMilliseconds(), 30 * 60 * 1000 + 1);
    EXPECT_EQ(Notice(), Remain(30));
    EXPECT_EQ(PlayTimeKit::getCurrentUser()->age, 14);

    notice->PressQuit(); // "我已了解": play on
    // The countdown label depends on this flag, so the label checks below need the login notice
    // closed first.
    EXPECT_TRUE(PlayTimePlatform::inGameplay);
    EXPECT_EQ(quit.quits, 0);

    // About 602 seconds remain, just above the ten-minute mark, so there is no label yet; the next
    // run crosses the mark.
    Run(19 * 60 + 58); // 20:49:58
    EXPECT_EQ(Label(), "");
    Run(5); // 20:50:03
    EXPECT_EQ(Notice(), Remain(10));
    // The label rounds minutes down, so about 597 seconds show as 9, while the notice raised at
    // the mark says 10.
    EXPECT_EQ(Label(), "距防沉迷下线还剩:9分钟");
    EXPECT_TRUE(CountTimeService::countPop10m());

    Run(9 * 60); // 20:59:03
    EXPECT_EQ(Notice(), "温馨提醒 : " + config.strictLimitMessage);
    // About 57 seconds remain. Comparing the first digit alone accepts 50 to 59.
    EXPECT_EQ(Label().rfind("距防沉迷下线还剩:5", 0), 0u) << Label();
    EXPECT_EQ(quit.quits, 0);

    Run(60); // 21:00:03
    LimitTipDialog* deny = LimitTipDialog::Current();
    ASSERT_NE(deny, nullptr);
    EXPECT_EQ(deny->dialogType(), LimitTipDialog::e_DialogType::TIME_LIMIT);
    EXPECT_EQ(deny->restrictType(), 1);
    EXPECT_EQ(deny->content(), config.mentionMessage + config.strictLimitMessage);
    EXPECT_EQ(Label(), "");
    EXPECT_EQ(CountTimeService::timerStatus(), CountTimeService::e_TimerStatus::Stop);
    deny->PressQuit();
    EXPECT_GE(quit.quits, 1);
}

TEST_F(KitTest, HalfASecondAfterNineIsOutsideTheWindowAtOnce) {
    StoreUser(MINOR_TOKEN, 2, 14);
    // A clock cut to whole seconds would read 21:00:00, where 1 ms is still left, and would let
    // the player in.
    SetClock("2026-12-25T21:00:00.500+08:00");
    service.answer = MinorAnswer(2, nullptr); // no server time: the device clock decides
    Start();
    LimitTipDialog* deny = LimitTipDialog::Current();
    ASSERT_NE(deny, nullptr);
    // The service answered 2; the kit itself turns that into the deny notice because no time is
    // left.
    EXPECT_EQ(deny->restrictType(), 1);
    EXPECT_EQ(deny->title(), CommonConfig::Instance().mentionTitle);
    EXPECT_EQ(CountTimeService::timerStatus(), CountTimeService::e_TimerStatus::Stop);
}

TEST_F(KitTest, FiveMinutesInTheBackgroundCountAsPlayTime) {
    StoreUser(MINOR_TOKEN, 2, 14);
    service.answer = MinorAnswer(2, "2026-12-25T20:30:00+08:00");
    Start();
    Run(10);
    const int64_t before = CountTimeService::RemainingMilliseconds();
    vz::AppLifecycle::Notify(vz::AppLifecycle::Event::Paused); // sent to the background
    EXPECT_EQ(CountTimeService::timerStatus(), CountTimeService::e_TimerStatus::Paused);
    // Moves the clocks on without stepping the engine, so no tick can count this time and the
    // return from the background has to.
    extraMs += 5 * 60 * 1000;
    vz::AppLifecycle::Notify(vz::AppLifecycle::Event::Resumed);
    EXPECT_EQ(CountTimeService::timerStatus(), CountTimeService::e_TimerStatus::Start);
    // Five minutes away, and the part of a second since the last tick.
    EXPECT_NEAR(static_cast<double>(before - CountTimeService::RemainingMilliseconds()), 5 * 60 * 1000, 1000);
}

// Stays of half a second are shorter than a tick. A countdown that dropped the unfinished second
// at each pause, or began a new one at each return, would fall behind or stand still.
TEST_F(KitTest, LeavingAndReturningFastNeitherFreezesNorDelaysTheCountdown) {
    using vz::AppLifecycle::Event;
    struct Case {
        const char* name;
        Event away, back;
    };
    const std::vector<Case> cases = {{"focus toggled", Event::FocusLost, Event::FocusGained},
                                     {"background toggled", Event::Paused, Event::Resumed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayTimeKit::ResetForTests();
        // The recorder belongs to the fixture and ResetForTests does not touch it, so quits from
        // the previous case would otherwise end the second loop at once.
        quit.quits = 0;
        StoreUser(MINOR_TOKEN, 2, 14);
        SetClock("2026-12-25T20:57:15+08:00"); // 165 s left
        service.answer = MinorAnswer(2, nullptr);
        Start();
        const int64_t before = CountTimeService::RemainingMilliseconds();
        // Twenty rounds of two half-second runs make 20 seconds, which the check below expects to
        // be gone from the countdown.
        for (int i = 0; i < 20; ++i) { // every 0.5 s for 20 s
            vz::AppLifecycle::Notify(c.away);
            Run(0.5);
            vz::AppLifecycle::Notify(c.back);
            Run(0.5);
        }
        EXPECT_NEAR(static_cast<double>(before - CountTimeService::RemainingMilliseconds()), 20000, 1100);
        // About 145 of the 165 seconds are left, and 160 rounds of one second are enough to pass
        // the end. The bound keeps a frozen countdown from looping forever.
        for (int i = 0; i < 160 && quit.quits == 0; ++i) {
            vz::AppLifecycle::Notify(c.away);
            Run(0.5);
            vz::AppLifecycle::Notify(c.back);
            Run(0.5);
            // The login notice, with restriction 2, may still be open, so only restriction 1 is
            // answered.
            if (LimitTipDialog* deny = LimitTipDialog::Current(); deny && deny->restrictType() == 1) {
                deny->PressQuit();
            }
        }
        EXPECT_GE(quit.quits, 1) << "the time ran out and the deny notice came";
        EXPECT_EQ(CountTimeService::timerStatus(), CountTimeService::e_TimerStatus::Stop);
    }
}

TEST_F(KitTest, TheWindowIsChinaTimeWhateverZoneTheDeviceIsIn) {
    const char* savedZone = std::getenv("TZ");
    // Copied because a later setenv may invalidate the pointer from getenv; after that, savedZone
    // serves just to tell whether TZ was set.
    const std::string saved = savedZone ? savedZone : "";
    struct Case {
        const char* zone; // POSIX form: the offset is west of UTC
        const char* chinaTime;
        int64_t left; // 0: the deny notice
    };
    // In the first case 14:30 in China is 20:30 on the UTC+14 device, inside the window by local
    // time yet denied. In the second, 20:30 in China is 02:30 the next day there, yet half an hour
    // is left. One second before nine gives 1000 + 1 ms.
    const std::vector<Case> cases = {
        {"<+14>-14", "2026-12-25T14:30:00+08:00", 0},
        {"<+14>-14", "2026-12-25T20:30:00+08:00", 30 * 60 * 1000 + 1},
        {"PST8", "2026-12-25T20:59:59+08:00", 1001},
        {"UTC0", "2026-12-25T21:30:00+08:00", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.chinaTime);
        setenv("TZ", c.zone, 1);
        // Makes the C library take up the new TZ before the kit does any time calculation.
        tzset();
        PlayTimeKit::ResetForTests();
        StoreUser(MINOR_TOKEN, 2, 14);
        // The answer's time decides here: the fixture's wall clock stays near 20:30, which would
        // not lead to a denial.
        service.answer = MinorAnswer(2, c.chinaTime);
        Start();
        if (c.left == 0) {
            ASSERT_NE(LimitTipDialog::Current(), nullptr);
            EXPECT_EQ(LimitTipDialog::Current()->restrictType(), 1);
            EXPECT_EQ(CountTimeService::timerStatus(), CountTimeService::e_TimerStatus::Stop);
        } else {
            EXPECT_EQ(CountTimeService::timeLeftMilliseconds(), c.left);
        }
    }
    // An unset TZ differs from an empty one, so it is removed again rather than set to "".
    if (savedZone) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST_F(KitTest, SettingTheDeviceClockBackOrForwardChangesNoPlayTime) {
    StoreUser(MINOR_TOKEN, 2, 14);
    SetClock("2026-12-25T20:57:00+08:00"); // 180 s left
    service.answer = MinorAnswer(2, nullptr);
    Start();
    Run(5);
    SetClock("2026-12-25T20:47:05+08:00"); // ten minutes back
    Run(1);
    // 180 - 5 - 1 = 174 seconds. A countdown that read the wall clock again would have gained ten
    // minutes here, and would have ended at the jump to 03:00 below.
    EXPECT_NEAR(static_cast<double>(CountTimeService::RemainingMilliseconds()), 174000, 1100);
    SetClock("2026-12-26T03:00:00+08:00"); // forward: the window was placed at login
    Run(1);
    EXPECT_NEAR(static_cast<double>(CountTimeService::RemainingMilliseconds()), 173000, 1100);
    EXPECT_EQ(CountTimeService::timerStatus(), CountTimeService::e_TimerStatus::Start);
}

TEST_F(KitTest, AnAnswerWithAnUnknownAccountTypeIsRetriedAFewTimesThenAsked) {
    StoreUser(MINOR_TOKEN, 2, 14);
    service.answer = R"({"isok": true, "accountType": 7, "age": 14, "restrictType": 2})";
    Start();
    // The first request plus the allowed repeats. Settle polls as long as a request is pending, so
    // repeats sent from an answer's handler are also finished within Start.
    const size_t rounds = 1 + PlayTimeCore::MAX_UNUSABLE_ANSWERS;
    EXPECT_EQ(service.Count(), rounds);
    LimitTipDialog* retry = LimitTipDialog::Current();
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->dialogType(), LimitTipDialog::e_DialogType::LOGIN_RETRY);
    EXPECT_FALSE(PTKRoot::Existing()->ProgressLayer()->activeSelf());
    EXPECT_TRUE(quit.results.empty()) << "no login success was reported";

    service.answer = MinorAnswer(2, "2026-12-25T20:30:00+08:00"); // the service mends
    retry->PressConfirm();
    Settle();
    engine.Step(0.1);
    // A usable answer ends the matter after one request, even though the allowed repeats were used
    // up before.
    EXPECT_EQ(service.Count(), rounds + 1);
    EXPECT_EQ(CountTimeService::timerStatus(), CountTimeService::e_TimerStatus::Start);
    EXPECT_EQ(quit.results, std::vector<int>{PlayTimeKit::CALLBACK_CODE_LOGIN_SUCCESS});
}

TEST_F(KitTest, RestrictionOneShowsTheDenyLoginNoticeWhoseButtonQuits) {
    StoreUser(MINOR_TOKEN, 2, 14);
    // The restriction comes from the service this time, and the notice carries the deny-login text
    // instead of the time-limit text.
    service.answer = MinorAnswer(1, "2026-12-23T20:30:00+08:00");
    Start();
    LimitTipDialog* notice = LimitTipDialog::Current();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->content(), CommonConfig::Instance().denyLoginMessage);
    EXPECT_EQ(CountTimeService::timerStatus(), CountTimeService::e_TimerStatus::Stop);
    // With restriction 2 the same button closes the notice and play goes on; here it quits.
    notice->PressQuit();
    EXPECT_GE(quit.quits, 1);
}

TEST_F(KitTest, FailedLoginsAskToRetry) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        const char* text;
        bool quitQuits;
    };
    // An empty body makes the fake service encode its normal answer, here isok false, which is a
    // refusal. The other three fail at different stages: the HTTP status, the Base64 decoding, and
    // the type of isok, which is a string where a boolean is expected. They share the connection
    // text, and their quit button ends the game, unlike the refusal's.
    const std::vector<Case> cases = {
        {"refused", 200, "", "无法验证实名信息", false},
        {"status 500", 500, "", "无法连接至账户服务器", true},
        {"not Base64", 200, "%%%", "无法连接至账户服务器", true},
        {"wrong member type", 200, vz::Base64::Encode(R"({"isok": "yes"})"), "无法连接至账户服务器", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayTimeKit::ResetForTests();
        quit.quits = 0;
        StoreUser(MINOR_TOKEN, 2, 14);
        service.status = c.status;
        service.answer = R"({"isok": false})";
        service.rawBody = c.body;
        Start();
        LimitTipDialog* retry = LimitTipDialog::Current();
        ASSERT_NE(retry, nullptr);
        EXPECT_EQ(retry->dialogType(), LimitTipDialog::e_DialogType::LOGIN_RETRY);
        EXPECT_EQ(retry->content(), c.text);
        EXPECT_FALSE(PTKRoot::Existing()->ProgressLayer()->activeSelf());
        // The fake service keeps its requests across the cases, so the retry is measured as a
        // difference.
        const size_t sent = service.Count();
        retry->PressConfirm(); // logs in again
        Settle();
        engine.Step(0.1);
        EXPECT_EQ(service.Count(), sent + 1);
        // Fetched anew because PressConfirm dismissed the first dialog; the retry failed the same
        // way and raised another.
        LimitTipDialog::Current()->PressQuit();
        EXPECT_EQ(quit.quits > 0, c.quitQuits);
    }
}

TEST_F(KitTest, AnUnreachableServiceAsksToRetry) {
    StoreUser(MINOR_TOKEN, 2, 14);
    // Port 1 on loopback is expected to have no listener, so the connection itself fails and no
    // answer arrives.
    HttpService::SetEndpoint("http://127.0.0.1:1/api/fcm/");
    Start();
    ASSERT_NE(LimitTipDialog::Current(), nullptr);
    EXPECT_EQ(LimitTipDialog::Current()->content(), "无法连接至账户服务器");
}

TEST_F(KitTest, AnUnreadableOrShortTokenMeansFirstRegistration) {
    for (const std::string& token : {std::string("short"), std::string(MINOR_TOKEN)}) {
        PlayTimeKit::ResetForTests();
        // Clears what the previous case stored, so the result depends on this token alone.
        SharedPreferences::DeleteAll();
        UserService::setCurrentToken(token);
        if (token == MINOR_TOKEN) {
            // The token has a valid length here, but its stored record cannot be parsed; that also
            // leads to registration, without a request.
            SharedPreferences::SetString(std::string(UserService::KEY_USER_PREFIX) + token, "{not json");
        }
        Start();
        ASSERT_NE(LimitTipDialog::Current(), nullptr) << token;
        EXPECT_EQ(LimitTipDialog::Current()->dialogType(), LimitTipDialog::e_DialogType::REAL_NAME_REGISTER);
        EXPECT_EQ(service.Count(), 0u);
    }
}

TEST_F(KitTest, NoticeTextsAtTheMinuteBoundaries) {
    StoreUser(MINOR_TOKEN, 2, 14);
    PlayTimeCore::Instance().setUser(MINOR_TOKEN, 2);
    const std::string limit = "温馨提醒 : " + CommonConfig::Instance().strictLimitMessage;
    // The notice rounds minutes up, so 61 seconds read as 2 minutes; at 60 and below the limit
    // text takes over.
    const std::vector<std::pair<long, std::string>> cases = {
        {59, limit}, {60, limit}, {61, Remain(2)}, {1800, Remain(30)}};
    for (const auto& [seconds, text] : cases) {
        PlayTimePlatform::showCountTimePop(seconds);
        EXPECT_EQ(Notice(), text) << seconds;
    }
    PlayTimePlatform::inGameplay = true;
    // Up to 120 the label counts seconds; above that it shows whole minutes rounded down, so 121
    // gives 2. Zero hides it.
    const std::vector<std::pair<long, std::string>> labels = {{120, "距防沉迷下线还剩:120秒"},
                                                              {121, "距防沉迷下线还剩:2分钟"},
                                                              {1, "距防沉迷下线还剩:1秒"},
                                                              {0, ""}};
    for (const auto& [seconds, text] : labels) {
        PlayTimePlatform::updateCountDownTips(seconds);
        EXPECT_EQ(Label(), text) << seconds;
    }
    PlayTimePlatform::inGameplay = false;
    PlayTimePlatform::updateCountDownTips(300);
    EXPECT_EQ(Label(), "") << "the label waits until the login notice is closed";
}

TEST_F(KitTest, ALimitDialogIsOnlyReplacedWhenItIsADefaultOne) {
    using Type = LimitTipDialog::e_DialogType;
    // The default dialog gives way to the registration dialog, which then stays: the third call
    // returns null and changes nothing.
    ASSERT_NE(LimitTipDialog::showLimitTipDialog(Type::DEFAULT, 0, "a", "first", nullptr), nullptr);
    ASSERT_NE(LimitTipDialog::showLimitTipDialog(Type::REAL_NAME_REGISTER, 1, "b", "second", nullptr),
              nullptr);
    EXPECT_EQ(LimitTipDialog::showLimitTipDialog(Type::TIME_LIMIT, 2, "c", "third", nullptr), nullptr);
    EXPECT_EQ(LimitTipDialog::Current()->content(), "second");
    // One frame lets the replaced dialog's removal take effect; the loop also skips children
    // already marked as destroyed.
    engine.Step(0.1);
    int dialogs = 0;
    for (vz::GameObject* child : PTKRoot::Existing()->DialogLayer()->children()) {
        dialogs += child->IsDestroyed() ? 0 : 1;
    }
    EXPECT_EQ(dialogs, 1);
}

TEST_F(KitTest, DialogsFadeInRealTimeAndTheShadowFollowsThem) {
    vz::Time::SetTimeScale(0); // a paused game does not stop the kit's fades
    LimitTipDialog* d =
        LimitTipDialog::showLimitTipDialog(LimitTipDialog::e_DialogType::DEFAULT, 0, "t", "c", nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(PTKRoot::Existing()->ShadowLayer()->activeSelf());
    engine.Step(0.1);
    // Half way after 0.1 seconds, so the fade takes 0.2 seconds; the dialog accepts input once it
    // is complete.
    EXPECT_NEAR(d->group().alpha, 0.5, 0.01);
    EXPECT_FALSE(d->group().interactable);
    engine.Step(0.1);
    EXPECT_FLOAT_EQ(d->group().alpha, 1);
    EXPECT_TRUE(d->group().interactable);
    d->PressConfirm();
    EXPECT_FALSE(PTKRoot::Existing()->ShadowLayer()->activeSelf()) << "a dismissing dialog casts no shadow";
    Run(0.3);
    EXPECT_EQ(LimitTipDialog::Current(), nullptr);
    vz::Time::SetTimeScale(1);
}

TEST_F(KitTest, TheAnimatedNoticeFadesInStaysTenSecondsAndATapHidesIt) {
    // Selects the animated notice, which starts at alpha 0 and is faded through its CanvasGroup.
    CommonConfig::Instance().enablePopupTips = true;
    PlayTimeCore::Instance().setUser(MINOR_TOKEN, 2);
    PlayTimePlatform::showCountTimePop(600);
    vz::GameObject* tip = PTKRoot::Existing()->PopCountTimeTip();
    auto* group = tip->GetComponent<vz::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    Run(0.3);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_TRUE(group->interactable);
    // With the 0.3 seconds before, 10.5 seconds have passed: enough for the fade in, the
    // ten-second stay and the fade out.
    Run(10.2);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_TRUE(tip->activeSelf()) << "it stays active at alpha 0";

    PlayTimePlatform::showCountTimePop(60);
    Run(0.3);
    // A tap deactivates the notice, whereas running out of time leaves it active but transparent.
    tip->GetComponent<vz::Button>()->Press();
    EXPECT_FALSE(tip->activeSelf());
}
