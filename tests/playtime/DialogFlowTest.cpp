/*
 * Runs the registration and limit dialogs in process on the KitTest fixture, with service.answer
 * and service.status set by the test and the buttons pressed by direct calls. A submitted form
 * only queues its request: Settle followed by engine.Step brings the reply back to the dialogs, so
 * results are checked after that pair or after Run. What the player would see is read from the
 * toast layer and from the Current() dialogs, and what was sent is read from service.requests. A
 * login after a registration is a second request and needs a second pair.
 */
#include "KitTestEnv.h"

#include "TestIds.h"
#include "engine/core/Log.h"
#include "playtime/AlertDialog.h"
#include "playtime/CommonConfig.h"
#include "playtime/LimitTipDialog.h"
#include "playtime/PTKRoot.h"
#include "playtime/PlayTimeCore.h"
#include "playtime/RealNameDialog.h"
#include "playtime/ToastView.h"

using namespace ptktest;

namespace {

// Texts of the live toasts in the layer's child order, oldest first, so front() is the earliest
// message and back() the latest. Without a root the list is empty, so callers that take front() or
// back() need a toast to be up.
std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    if (PTKRoot* root = PTKRoot::Existing()) {
        for (vz::GameObject* child : root->ToastLayer()->children()) {
            // A toast marked destroyed can still be among the children, so it is filtered out
            // here; otherwise an expired text would count as visible.
            if (auto* t = child->GetComponent<ToastView>(); t && !child->IsDestroyed()) {
                out.push_back(t->Text());
            }
        }
    }
    return out;
}

// Body of a successful registration. The token is fixed so that tests can compare it with the
// stored one and search the log for it. Type 2 with age 14 leads to the under-16 toast, type 4
// with age 36 to the adult one.
std::string RegisterAnswer(int type, int age, int restriction) {
    return nlohmann::json{{"isok", true},
                          {"accountType", type},
                          {"token", "00112233445566778899aabbccddeeff"},
                          {"age", age},
                          {"restrictType", restriction},
                          {"saveTimeStamp", At("2026-12-25T20:30:00+08:00") / 1000}}
        .dump();
}

} // namespace

TEST_F(KitTest, NameAndIdChecksDecideWhetherTheRegistrationIsSent) {
    struct Case {
        const char* name;
        const char* id;
        bool sent;
    };
    // The name cases reject a single character, a digit, a Latin letter and an inner space, while
    // a middle dot passes. The last two have a good name and a bad number: in 110105201206011235
    // the weighted sum of the first 17 digits is 138, and 138 mod 11 = 6 calls for the check digit
    // 6, not 5; the other has just 14 digits.
    const std::vector<Case> cases = {
        {"张三", TEEN_ID, true},
        {"  阿依·古丽 ", " 11010519491231002x ", true}, // trimmed; a lower-case check character
        {"张", TEEN_ID, false},
        {"张3", TEEN_ID, false},
        {"张A", TEEN_ID, false},
        {"张 三", TEEN_ID, false},
        {"张三", "110105201206011235", false},
        {"张三", "11010520120601", false},
    };
    // A refusal is enough here, since only the sending is tested, and it leaves no login to add a
    // second request to the count.
    service.answer = R"({"isok": false, "msg": "m"})";
    for (const Case& c : cases) {
        // The requests pile up over the loop, so each case is measured as a difference.
        const size_t before = service.Count();
        RealNameDialog* d =
            RealNameDialog::openRealNameDialog(RealNameDialog::e_DialogStrictType::ForceRealName, {});
        ASSERT_NE(d, nullptr);
        d->SetInputs(c.name, c.id);
        d->PressSubmit();
        Settle();
        engine.Step(0.1);
        EXPECT_EQ(service.Count() - before, c.sent ? 1u : 0u) << c.name << " " << c.id;
        if (c.sent) {
            const auto& request = service.requests.back();
            EXPECT_EQ(request["state"], "register");
            // The expected number starts at the first non-space and runs for 18 characters: "
            // 11010519491231002x " gives "11010519491231002x". The lower-case x must go out as
            // typed.
            EXPECT_EQ(request["cardNo"],
                      std::string(c.id).substr(std::string(c.id).find_first_not_of(' '), 18));
            EXPECT_EQ(request["bundleId"], CommonConfig::bundleId);
        } else {
            // The same text is expected for a bad number as for a bad name.
            EXPECT_EQ(Toasts().back(), "请输入有效姓名");
        }
    }
}

TEST_F(KitTest, RegisteringATeenFromTheFirstStartLogsInAndCountsDown) {
    PlayTimeKit::init("com.example.virizavo", &quit);
    PlayTimeKit::login(Listener());
    LimitTipDialog* ask = LimitTipDialog::Current();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->dialogType(), LimitTipDialog::e_DialogType::REAL_NAME_REGISTER);
    // Confirming opens the form while the request for registration stays up behind it, so a
    // cancelled or failed form has something to return to.
    ask->PressConfirm();
    RealNameDialog* form = RealNameDialog::Current();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->strict(), RealNameDialog::e_DialogStrictType::Cancelable);

    // This answer is not changed before the login request goes out, so it is in place for both
    // requests.
    service.answer = RegisterAnswer(2, 14, 2);
    form->SetInputs("张三", TEEN_ID);
    form->PressSubmit();
    // Nothing has been delivered yet, so the form must still be waiting; this check has to come
    // before Settle.
    EXPECT_TRUE(form->IsWaiting());
    Settle();
    engine.Step(0.1); // the registration answer; the login request goes out
    Settle();
    engine.Step(0.1);
    ASSERT_EQ(service.Count(), 2u);
    EXPECT_EQ(service.requests[1]["state"], "login");
    EXPECT_EQ(Toasts().front(), "实名认证成功，当前帐号为16岁以下未成年用户");
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(UserService::getCurrentToken(), "00112233445566778899aabbccddeeff");
    ASSERT_TRUE(PlayTimeKit::getCurrentUser());
    EXPECT_EQ(PlayTimeKit::getCurrentUser()->age, 14);
    // Restriction 2 still lets the player in, but with a notice about the time limit.
    EXPECT_EQ(LimitTipDialog::Current()->dialogType(), LimitTipDialog::e_DialogType::TIME_LIMIT);
}

TEST_F(KitTest, RegistrationFailuresToastTheirText) {
    struct Case {
        const char* name;
        std::string answer;
        int status;
        const char* toast;
    };
    // The service's own message wins when there is one. A refusal without it points to the ID
    // number, and a 503 with an empty body points to the network.
    const std::vector<Case> cases = {
        {"refused with a message", R"({"isok": false, "msg": "证件号已被使用"})", 200, "证件号已被使用"},
        {"refused without one", R"({"isok": false})", 200, "无法完成实名认证，请检查证件号。"},
        {"no answer", "", 503, "无法完成实名认证，请确认网络情况并稍后重试。"},
    };
    for (const Case& c : cases) {
        // Each round starts again without a user, so that login opens the registration request
        // anew.
        PlayTimeKit::ResetForTests();
        PlayTimeKit::init("b", &quit);
        PlayTimeKit::login(Listener());
        LimitTipDialog::Current()->PressConfirm();
        service.answer = c.answer;
        service.status = c.status;
        RealNameDialog::Current()->SetInputs("张三", TEEN_ID);
        RealNameDialog::Current()->PressSubmit();
        Settle();
        engine.Step(0.1);
        EXPECT_EQ(Toasts().back(), c.toast) << c.name;
        EXPECT_NE(LimitTipDialog::Current(), nullptr) << "the request stays: " << c.name;
        // The form has to leave its waiting state after a failure so that the player can submit
        // again.
        EXPECT_FALSE(RealNameDialog::Current()->IsWaiting());
    }
}

TEST_F(KitTest, ClosingAnApiRegistrationReportsNoResult) {
    PlayTimeCore::Instance().setUser("0123456789abcdef0123456789abcdef", 2);
    LimitTipDialog* deny =
        LimitTipDialog::showLimitTipDialog(LimitTipDialog::e_DialogType::TIME_LIMIT, 1, "t", "c", nullptr);
    ASSERT_NE(deny, nullptr);
    deny->PressSwitch();
    RealNameDialog* form = RealNameDialog::Current();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->strict(), RealNameDialog::e_DialogStrictType::ByApi);
    form->PressClose();
    // Closing the form without submitting gives the same text as a request that got no answer.
    EXPECT_EQ(Toasts().back(), "无法完成实名认证，请确认网络情况并稍后重试。");
    // The account has not changed, so the notice that denies play must remain.
    EXPECT_EQ(LimitTipDialog::Current(), deny);
}

TEST_F(KitTest, SwitchingToAnAdultClosesTheDenyNotice) {
    PlayTimeCore::Instance().setUser("0123456789abcdef0123456789abcdef", 2);
    LimitTipDialog* deny =
        LimitTipDialog::showLimitTipDialog(LimitTipDialog::e_DialogType::TIME_LIMIT, 1, "t", "c", nullptr);
    deny->PressSwitch();
    service.answer = RegisterAnswer(4, 36, 0);
    RealNameDialog::Current()->SetInputs("李四", ADULT_ID);
    RealNameDialog::Current()->PressSubmit();
    Settle();
    engine.Step(0.1);
    EXPECT_EQ(Toasts().back(), "实名认证成功，\n当前帐号为成年人用户");
    // The notice may take time to close, so the test looks for the start of its dismissal, not for
    // its absence.
    EXPECT_TRUE(deny->IsDismissing());
    EXPECT_EQ(PlayTimeKit::getCurrentUser()->accountType, 4);
}

TEST_F(KitTest, ClosingAForcedRegistrationAsksFirst) {
    // Counts the reports, so that the test can tell when the form gives up. The ASSERT_NE leaves
    // only this lambda when it fails, but it keeps r from being read as null.
    RealNameDialog::Callback report = [this](bool isok, const RegisterResponseData* r) {
        ++failures;
        EXPECT_FALSE(isok);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->msg, "用户已取消");
    };
    RealNameDialog* form =
        RealNameDialog::openRealNameDialog(RealNameDialog::e_DialogStrictType::ForceRealName, report);
    form->PressClose();
    auto alerts = PTKRoot::Existing()->AlertLayer()->children();
    ASSERT_EQ(alerts.size(), 1u);
    auto* alert = alerts[0]->GetComponent<AlertDialog>();
    EXPECT_EQ(alert->Message(), "确定不进行实名登记吗？");
    alert->PressCancel(); // only closes the alert
    EXPECT_EQ(failures, 0);
    EXPECT_FALSE(form->IsDismissing());
    form->PressClose();
    // The cancelled alert may still be in the layer while it closes, so the newest one is taken
    // from the end.
    PTKRoot::Existing()->AlertLayer()->children().back()->GetComponent<AlertDialog>()->PressConfirm();
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(form->IsDismissing());
}

TEST_F(KitTest, ToastsStackAndEachLivesItsOwnTime) {
    PTKRoot* root = PTKRoot::GetInstance();
    root->showToast("one");
    Run(2);
    root->showToast("two");
    EXPECT_EQ(Toasts(), (std::vector<std::string>{"one", "two"}));
    Run(1.9); // 3.9 s for the first: its 3.6 s and the fade are over
    EXPECT_EQ(Toasts(), (std::vector<std::string>{"two"}));
    // The second toast is now 1.9 + 2 = 3.9 s old and gone by its own clock, as the first was at
    // that age.
    Run(2);
    EXPECT_TRUE(Toasts().empty());
}

TEST_F(KitTest, NoPersonalDataReachesTheLog) {
    // The capture starts before init so that lines from the start, the login and the form are all
    // included.
    vz::Log::Capture capture;
    PlayTimeKit::init("com.example.virizavo", &quit);
    PlayTimeKit::login(Listener());
    LimitTipDialog::Current()->PressConfirm();
    service.answer = RegisterAnswer(2, 14, 2);
    RealNameDialog::Current()->SetInputs("张三", TEEN_ID);
    RealNameDialog::Current()->PressSubmit();
    Run(1);
    // Both requests must have gone out, or the search below would pass without the data ever
    // having been used.
    ASSERT_GE(service.Count(), 2u);
    for (const std::string& line : capture.Lines()) {
        EXPECT_EQ(line.find("张三"), std::string::npos) << line;
        EXPECT_EQ(line.find(TEEN_ID), std::string::npos) << line;
        EXPECT_EQ(line.find("00112233445566778899aabbccddeeff"), std::string::npos) << line;
    }
}
