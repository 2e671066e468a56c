/*
 * Sends registration and login requests to the age-check handler as Base64-wrapped JSON, directly
 * in most tests and over HTTPS in one. The fixture gives one handler a configuration, a user store
 * and a clock; tests then change the configuration or the clock in place and expect the next
 * answer to follow. A successful login needs the token from an earlier registration, so
 * registration comes first.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <sys/stat.h>

#include <thread>

#include <nlohmann/json.hpp>

#include "FcmHandler.h"
#include "ServiceServer.h"
#include "TestIds.h"
#include "engine/platform/Base64.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/SelfSignedCertificate.h"
#include "support/TempDir.h"

using ptktest::ADULT_ID;
using ptktest::TEEN_ID;

namespace {

std::string Params(const nlohmann::json& request) {
    return vz::Base64::Encode(request.dump());
}

std::string Form(const nlohmann::json& request) {
    return vz::HttpClient::EncodeForm({{"params", Params(request)}});
}

// Undoes the wrapping of an answer, so the body has to be Base64 around JSON. Other text makes
// parse throw, which GoogleTest reports as a failed test.
nlohmann::json Decode(const FcmOutcome& o) {
    return nlohmann::json::parse(*vz::Base64::Decode(o.body));
}

// Members are built in declaration order and destroyed in reverse: the handler comes after the
// three objects it is given and goes before them, and the directory outlasts the open store.
class ServiceTest : public ::testing::Test {
protected:
    // EXPECT is used because ASSERT returns from its function, which a constructor does not allow.
    ServiceTest() {
        std::string error;
        EXPECT_TRUE(ServiceConfig::Load(dir.path(), config, error)) << error;
        EXPECT_TRUE(store.Open((dir / "users.db").string(), error)) << error;
    }
    // Assigns to the existing clock, because the handler was built with that object. The offset
    // counts: 20:30 at +08:00 is 12:30 UTC.
    void SetClock(const char* iso) { clock = ServiceClock(*IsoInstant::Parse(iso)); }
    nlohmann::json Register(const char* name, const char* id) {
        return Decode(handler.Handle(
            Params({{"state", "register"}, {"cardNo", id}, {"realName", name}, {"bundleId", "b"}})));
    }
    nlohmann::json Login(const std::string& token) {
        return Decode(handler.Handle(Params({{"state", "login"}, {"token", token}, {"bundleId", "b"}})));
    }

    vz::test::TempDir dir;
    ServiceConfig config;
    UserStore store;
    ServiceClock clock{*IsoInstant::Parse("2026-12-25T20:30:00+08:00")};
    FcmHandler handler{config, store, clock};
};

} // namespace

TEST_F(ServiceTest, RegistrationTakesTheAgeFromTheIdNumberAndKnowsReturningPeople) {
    const auto teen = Register("张三", TEEN_ID);
    EXPECT_EQ(teen["isok"], true);
    EXPECT_EQ(teen["age"], 14);
    EXPECT_EQ(teen["accountType"], 2);
    EXPECT_EQ(teen["restrictType"], 2);
    // Dividing by ten leaves room for running time: 1798201800 to 1798201809 all give 179820180.
    // The number is the fixture's start instant in Unix seconds.
    EXPECT_EQ(teen["saveTimeStamp"].get<int64_t>() / 10, 1798201800 / 10);
    const std::string token = teen["token"];
    EXPECT_EQ(token.size(), 32u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(Register("张三", "110105201206011236")["token"], token) << "the same person";

    const auto adult = Register("李四", ADULT_ID);
    EXPECT_EQ(adult["accountType"], 4);
    EXPECT_EQ(adult["restrictType"], 0);
    EXPECT_NE(adult["token"], token);

    // Refused are a one-character name, a number ending in 5 where the check digit is 6, and a
    // birth date in 2030, which lies after the fixture's clock.
    for (const auto& [name, id] : std::vector<std::pair<const char*, const char*>>{
             {"张", TEEN_ID}, {"张三", "110105201206011235"}, {"张三", "110105203006011231"}}) {
        const auto refused = Register(name, id);
        EXPECT_EQ(refused["isok"], false) << name << id;
        EXPECT_FALSE(refused["msg"].get<std::string>().empty());
    }

    // Neither name nor ID number lies in the clear in the database files.
    std::string bytes;
    // Reads the whole directory rather than users.db alone, so text left in a side file of the
    // database is found too.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        bytes += vz::test::ReadText(entry.path());
    }
    for (const char* secret : {"张三", "李四", TEEN_ID, ADULT_ID, "199003074560"}) {
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
    }
    struct stat info {};
    ASSERT_EQ(stat((dir / "config.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the hashing key is private";
}

// A minor gets 2 while the day's window is open or still to come, and 1 once it is over or on a
// day without one. The adult gets 0 at the same instants.
TEST_F(ServiceTest, LoginRestrictsMinorsByDayAndWindow) {
    // The temporary stream closes at the end of the statement, so the file is complete when Load
    // reads it.
    std::ofstream(dir / "holidays.txt") << "# national day\n2026-10-01\n";
    std::string error;
    ASSERT_TRUE(ServiceConfig::Load(dir.path(), config, error));
    const std::string teen = Register("张三", TEEN_ID)["token"];
    const std::string adult = Register("李四", ADULT_ID)["token"];
    struct Case {
        const char* when;
        int restriction;
    };
    const std::vector<Case> cases = {
        {"2026-12-25T20:30:00+08:00", 2}, // Friday, inside the window
        {"2026-12-26T09:00:00+08:00", 2}, // Saturday, window ahead
        {"2026-12-27T20:59:59+08:00", 2}, // Sunday, last second
        {"2026-12-27T21:00:00+08:00", 1}, // Sunday, over
        {"2026-12-29T20:30:00+08:00", 1}, // Tuesday
        {"2026-10-01T20:30:00+08:00", 2}, // a listed holiday (Thursday)
    };
    for (const Case& c : cases) {
        SetClock(c.when);
        const auto a = Login(teen);
        EXPECT_EQ(a["isok"], true);
        EXPECT_EQ(a["restrictType"], c.restriction) << c.when;
        EXPECT_EQ(a["saveTimeStamp"].get<int64_t>() / 10, IsoInstant::Parse(c.when)->utcMilliseconds / 10000);
        EXPECT_EQ(Login(adult)["restrictType"], 0) << c.when;
    }
    EXPECT_EQ(Login("00000000000000000000000000000000")["isok"], false);
    EXPECT_EQ(Login("short")["isok"], false);
}

TEST_F(ServiceTest, ReplacementTextsComeFromTheConfiguration) {
    std::ofstream(dir / "config.json") << nlohmann::json{
        {"hashKey", std::string(64, 'a')},
        {"messages",
         {{"denyLoginMessage", "明天再来"}}}}.dump();
    std::string error;
    ASSERT_TRUE(ServiceConfig::Load(dir.path(), config, error)) << error;
    EXPECT_EQ(Register("张三", TEEN_ID)["Message"]["denyLoginMessage"], "明天再来");
}

TEST_F(ServiceTest, BadRequestsGetStatus400OverTlsAndNothingPersonalIsLogged) {
    const auto pair = vz::test::MakeSelfSignedCertificate(dir.path());
    std::vector<std::string> log;
    std::mutex logMutex;
    ServiceServer server(handler, [&](const std::string& line) {
        std::lock_guard lock(logMutex);
        log.push_back(line);
    });
    std::string error;
    ASSERT_TRUE(server.Configure(pair.certificate.string(), pair.privateKey.string(), error)) << error;
    // Port 0 lets the system pick a free port, and Bind returns the one chosen.
    const int port = server.Bind("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    std::thread thread([&] { server.Listen(); });
    // A failed ASSERT leaves the test early, and destroying a thread that was not joined ends the
    // whole program. The destructor therefore stops and joins on every way out. It first waits for
    // the server to run, so that Stop cannot come ahead of Listen.
    struct StopAtEnd {
        ServiceServer& server;
        std::thread& thread;
        ~StopAtEnd() {
            while (!server.IsRunning()) {
                std::this_thread::yield();
            }
            server.Stop();
            thread.join();
        }
    } stopAtEnd{server, thread};

    httplib::SSLClient client("127.0.0.1", port);
    // The certificate signed itself, so it also serves as the authority that the client checks it
    // against.
    client.set_ca_cert_path(pair.certificate.c_str());
    client.enable_server_certificate_verification(true);
    client.set_connection_timeout(3);
    const std::string form = "application/x-www-form-urlencoded";
    struct Case {
        const char* name;
        std::string body;
        std::string type;
        int status;
    };
    const std::vector<Case> cases = {
        {"register",
         Form({{"state", "register"}, {"cardNo", TEEN_ID}, {"realName", "张三"}, {"bundleId", "b"}}), form,
         200},
        {"not a form", "{}", "application/json", 400},
        {"no params", "other=1", form, 400},
        {"not Base64", "params=%25%25", form, 400},
        {"not JSON", vz::HttpClient::EncodeForm({{"params", vz::Base64::Encode("nope")}}), form, 400},
        {"unknown state", Form({{"state", "drop"}, {"bundleId", "b"}}), form, 400},
        {"wrong types", Form({{"state", "login"}, {"token", 5}, {"bundleId", "b"}}), form, 400},
        {"oversized", "params=" + std::string(17 * 1024, 'A'), form, 400},
    };
    for (const Case& c : cases) {
        const auto res = client.Post("/api/fcm/", c.body, c.type.c_str());
        ASSERT_TRUE(res) << c.name << ": " << httplib::to_string(res.error());
        EXPECT_EQ(res->status, c.status) << c.name;
    }
    // Declared after stopAtEnd, this lock is released before the server is stopped, so server
    // threads can still write their last log lines.
    std::lock_guard lock(logMutex);
    ASSERT_FALSE(log.empty());
    for (const std::string& line : log) {
        EXPECT_EQ(line.find("张三"), std::string::npos) << line;
        EXPECT_EQ(line.find(TEEN_ID), std::string::npos) << line;
    }
}
