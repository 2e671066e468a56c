/*
 * Checks how HttpService turns the service's answers into listener calls: a readable answer fills
 * a LoginResponseData, absent members take defaults, and transport or data failures reach the
 * failure listener as a text. A test scripts the fixture's service, posts a request and calls
 * Settle(), which runs the listeners before the results are compared. The listeners write to
 * locals by reference, so Settle() has to come before those locals leave scope.
 */
#include "KitTestEnv.h"

#include "playtime/CommonConfig.h"

using namespace ptktest;

TEST_F(KitTest, LoginAnswersAreReadWithTheirDefaultsAndReplacementTexts) {
    struct Case {
        const char* answer;
        bool isok;
        int age;
        int64_t srvTime;
    };
    const std::vector<Case> cases = {
        {R"({"isok": true, "accountType": 4, "age": 30, "saveTimeStamp": 1798201800})", true, 30, 1798201800},
        {R"({"isok": true, "accountType": 2, "age": 14})", true, 14, 0},
        {R"({})", false, 0, 0},
    };
    for (const Case& c : cases) {
        service.answer = c.answer;
        std::optional<LoginResponseData> got;
        HttpService::postHttpLogin(
            "T0K3N", "com.example.virizavo",
            std::make_shared<SrvLoginListener>([&](const LoginResponseData& d) { got = d; }, nullptr),
            nullptr);
        Settle();
        ASSERT_TRUE(got) << c.answer;
        EXPECT_EQ(got->isok, c.isok);
        EXPECT_EQ(got->age, c.age);
        EXPECT_EQ(got->srvTime, c.srvTime);
        // The scripted answers carry no token; this one is copied from the request.
        EXPECT_EQ(got->token, "T0K3N") << "the token that was sent";
    }
    const auto& request = service.requests.back();
    EXPECT_EQ(request,
              (nlohmann::json{{"state", "login"}, {"token", "T0K3N"}, {"bundleId", "com.example.virizavo"}}));

    // The empty strictLimitMessage and the unknown key "other" are both left out, so one of the
    // three entries reaches the listener.
    service.answer =
        R"({"isok": true, "Message": {"denyLoginMessage": "换个时间再来", "strictLimitMessage": "", "other": "x"}})";
    std::map<std::string, std::string> texts;
    HttpService::postHttpLogin("T", "b", nullptr,
                               std::make_shared<SrvMessageListener>([&](const auto& m) { texts = m; }));
    Settle();
    EXPECT_EQ(texts, (std::map<std::string, std::string>{{"denyLoginMessage", "换个时间再来"}}));
}

TEST_F(KitTest, TransportAndDataFailuresGiveTheirTexts) {
    struct Case {
        int status;
        std::string body;
        const char* failure;
    };
    // The 200 answers are bad in different ways: not Base64, a root that is no object, invalid
    // UTF-8, and members of the wrong type.
    const std::vector<Case> cases = {
        {500, "", "网络错误， 暂时无法访问"},
        {404, "", "网络错误， 暂时无法访问"},
        {200, "not base64!", "服务器数据错误"},
        {200, vz::Base64::Encode("[1]"), "服务器数据错误"},
        {200, vz::Base64::Encode("\xFF{}"), "服务器数据错误"},
        {200, vz::Base64::Encode(R"({"isok": true, "token": 5})"), "服务器数据错误"},
        {200, vz::Base64::Encode(R"({"isok": true, "age": "14"})"), "服务器数据错误"},
    };
    for (const Case& c : cases) {
        service.status = c.status;
        // An empty rawBody would make the service send its valid `answer`, so "x" is sent instead;
        // for 500 and 404 the status decides the text.
        service.rawBody = c.body.empty() ? "x" : c.body;
        std::string failure;
        HttpService::postHttpRegister(
            "id", "name", "b",
            std::make_shared<SrvRegisterListener>(nullptr, [&](const std::string& m) { failure = m; }),
            nullptr);
        Settle();
        EXPECT_EQ(failure, c.failure) << c.status << " " << c.body;
    }
    std::string failure;
    // Port 1 is expected to have no listener, so the connection itself fails and gives the same
    // text as a 500.
    HttpService::SetEndpoint("http://127.0.0.1:1/api/fcm/");
    HttpService::postHttpLogin(
        "t", "b", std::make_shared<SrvLoginListener>(nullptr, [&](const std::string& m) { failure = m; }),
        nullptr);
    Settle();
    EXPECT_EQ(failure, "网络错误， 暂时无法访问");
}

TEST_F(KitTest, TheLoginTestModeAnswersAMinorAtTwoMinutesToNine) {
    CommonConfig::Instance().useSimulateLoginData = true;
    // The fields checked below are scripted with other values, so a pass shows that the test
    // mode's values win.
    service.answer = R"({"isok": false, "accountType": 2, "age": 30, "restrictType": 0, "saveTimeStamp": 5})";
    std::optional<LoginResponseData> got;
    HttpService::postHttpLogin(
        "T", "b", std::make_shared<SrvLoginListener>([&](const LoginResponseData& d) { got = d; }, nullptr),
        nullptr);
    Settle();
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->isok);
    EXPECT_EQ(got->age, 11);
    EXPECT_EQ(got->restrictType, 2);
    // srvTime counts seconds while At() gives milliseconds, hence the division.
    EXPECT_EQ(got->srvTime, At("2026-12-25T20:58:00+08:00") / 1000);
}
