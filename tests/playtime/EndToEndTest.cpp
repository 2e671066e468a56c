// The game and the stand-in service as separate programs over TLS on loopback.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "ServiceBackends.h"
#include "TestIds.h"
#include "engine/platform/SelfSignedCertificate.h"
#include "support/RunProgram.h"
#include "support/ServiceProcess.h"
#include "support/TempDir.h"

using ptktest::ADULT_ID;
using ptktest::TEEN_ID;

namespace {

// Both programs receive this as --clock, so the service and the game agree on when nine o'clock
// comes.
constexpr const char* CLOCK = "2026-12-25T20:59:40+08:00"; // a Friday, twenty seconds before nine

// The parameter names the store the service runs on. SetUp starts a new service process for the
// test, and a test then runs the game against it through Play, as often as it needs.
class EndToEndTest : public ::testing::TestWithParam<const char*> {
protected:
    EndToEndTest() : pair(vz::test::MakeSelfSignedCertificate(dir.path())) {}
    void SetUp() override {
        PTK_SKIP_WITHOUT_POSTGRES(GetParam());
        const bool postgres = std::string(GetParam()) == "postgresql";
        const std::string database = postgres ? ptktest::DatabaseFor(GetParam(), "") : "";
        // DatabaseFor returning an empty name stops a PostgreSQL run here; otherwise --database
        // would be left out and the service would start without it.
        ASSERT_TRUE(!postgres || !database.empty());
        std::vector<std::string> args = {
            "--cert",     pair.certificate.string(),  "--key",   pair.privateKey.string(),
            "--data-dir", (dir / "service").string(), "--clock", CLOCK};
        if (!database.empty()) {
            args.insert(args.end(), {"--database", database});
        }
        service = std::make_unique<vz::test::ServiceProcess>(VZ_SERVICE_PROGRAM, args, dir, "service");
        // Play puts this port into the service URL, so a test cannot go on without a positive one.
        ASSERT_GT(service->Port(), 0) << service->Log();
    }

    // Runs the game to its end and returns its exit code and output. Calls within a test share the
    // "game" data directory, so a later run finds what an earlier one stored. They also share
    // script.txt and end.json, so read the end state before calling Play again.
    vz::test::ProgramResult Play(const std::string& region, const std::string& script) {
        const auto file = dir.Write("script.txt", script);
        return vz::test::RunProgram(
            VZ_PROGRAM, "--headless --data-dir " + (dir / "game").string() + " --region " + region +
                            " --clock " + CLOCK +
                            " --playtime-service https://127.0.0.1:" + std::to_string(service->Port()) +
                            "/api/fcm/ --playtime-ca " + pair.certificate.string() + " --script " +
                            file.string() + " --dump-state " + (dir / "end.json").string());
    }
    nlohmann::json Kit(const std::string& name) const {
        std::ifstream in(dir / name);
        return nlohmann::json::parse(in, nullptr, false)["playtime"];
    }
    // The registration through the dialog, tapped and typed as a player would.
    static std::string Registration(const char* id) {
        // The taps are fixed screen positions, so moving the dialog's controls breaks them. The
        // waits add up to 2.5 seconds, which the countdown test has to include in its timing.
        return std::string("wait 1\n"
                           "tap 794 510\n" // 开始实名认证
                           "wait 0.5\n"
                           "tap 640 350\ntext 张三\n"
                           "tap 640 430\ntext ") +
               id + "\ntap 640 540\nwait 1\n";
    }

    // Members are built in declaration order: dir must come before pair, whose initializer uses
    // its path. Destruction runs the other way, so the service goes before the directory it works
    // in.
    vz::test::TempDir dir;
    vz::test::CertificateFiles pair;
    std::unique_ptr<vz::test::ServiceProcess> service;
};

} // namespace

TEST_P(EndToEndTest, AFourteenYearOldRegistersCountsDownAndIsSentOffAtNine) {
    std::filesystem::create_directories(dir / "game");
    const auto d = [this](const char* f) { return (dir / f).string(); };
    // Script time: the login dump comes after 2.5 s, the counting dump at 5.5 s and the nine dump
    // at 25.5 s, about 21:00:05 on the given clock.
    const auto run = Play("CN", Registration(TEEN_ID) + "dump " + d("login.json") +
                                    "\ntap 640 510\n" // 我已了解
                                    "wait 3\ndump " +
                                    d("counting.json") + "\nwait 20\ndump " + d("nine.json") +
                                    "\ntap 640 510\n" // 退出游戏
                                    "wait 5\ndump " +
                                    d("after.json") + "\n");
    EXPECT_EQ(run.code, 0) << run.output;

    const auto login = Kit("login.json");
    EXPECT_EQ(login["user"]["accountType"], 2);
    EXPECT_EQ(login["user"]["age"], 14);
    EXPECT_EQ(login["limitDialog"]["type"], "TIME_LIMIT");
    // Restriction 2 goes with a running countdown; after nine the same dialog type carries 1 and
    // the countdown has stopped.
    EXPECT_EQ(login["limitDialog"]["restrictType"], 2);
    EXPECT_EQ(login["countdown"]["status"], "Start");
    EXPECT_EQ(login["loginRequests"], 1);

    const auto counting = Kit("counting.json");
    EXPECT_EQ(counting["limitDialog"], nullptr);
    // About 14 of the 20 seconds are left (20 - 5.5). The prefix ends after the first digit, so a
    // little start-up delay does no harm.
    EXPECT_TRUE(counting["countdownLabel"].get<std::string>().starts_with("距防沉迷下线还剩:1")) << counting;

    const auto nine = Kit("nine.json");
    EXPECT_EQ(nine["limitDialog"]["type"], "TIME_LIMIT");
    EXPECT_EQ(nine["limitDialog"]["restrictType"], 1);
    EXPECT_EQ(nine["countdown"]["status"], "Stop");
    EXPECT_FALSE(std::filesystem::exists(dir / "after.json")) << "the quit button ends the game";

    const std::string log = service->Log();
    EXPECT_NE(log.find("register: new person (user type 2)"), std::string::npos) << log;
    EXPECT_NE(log.find("login: user type 2, restriction 2"), std::string::npos) << log;
    const std::string gameLog = vz::test::ReadText(dir / "game" / "virizavo.log");
    const std::string store = vz::test::ReadText(dir / "game" / "ptk.dat");
    // The typed name and ID number must not appear as plain text in either log, the game's saved
    // preferences or its output.
    for (const std::string& text : {log, gameLog, store, run.output}) {
        EXPECT_EQ(text.find("张三"), std::string::npos);
        EXPECT_EQ(text.find(TEEN_ID), std::string::npos);
    }
}

TEST_P(EndToEndTest, AnAdultRegistersOnceAndThenPlaysWithoutLimitsOrRequests) {
    std::filesystem::create_directories(dir / "game");
    auto run = Play("CN", Registration(ADULT_ID) + "wait 2\n");
    EXPECT_EQ(run.code, 0) << run.output;
    auto kit = Kit("end.json");
    EXPECT_EQ(kit["user"]["accountType"], 4);
    EXPECT_EQ(kit["canvas"], false);
    EXPECT_EQ(kit["countdown"]["status"], "Stop");
    EXPECT_EQ(kit["loginRequests"], 0) << "the stored adult logs in without asking";

    // The whole log is kept, so one more entry from the second run would make the comparison fail.
    const std::string before = service->Log();
    run = Play("CN", "wait 2\n");
    EXPECT_EQ(run.code, 0) << run.output;
    kit = Kit("end.json");
    EXPECT_EQ(kit["canvas"], false);
    EXPECT_EQ(kit["user"]["accountType"], 4);
    EXPECT_EQ(service->Log(), before) << "a second start sends nothing";
}

TEST_P(EndToEndTest, AForeignDeviceSendsNothing) {
    std::filesystem::create_directories(dir / "game");
    const auto run = Play("JP", "wait 1\n");
    EXPECT_EQ(run.code, 0) << run.output;
    const auto kit = Kit("end.json");
    EXPECT_EQ(kit["foreign"], true);
    EXPECT_EQ(kit["canvas"], false);
    // This also relies on the service logging nothing at start-up; a greeting line there would
    // fail the test.
    EXPECT_EQ(service->Log(), "");
}

// The backend name becomes the test name's suffix, so it may hold only characters GoogleTest
// accepts there, such as letters and digits.
INSTANTIATE_TEST_SUITE_P(Stores, EndToEndTest, ::testing::ValuesIn(ptktest::BACKENDS),
                         [](const auto& p) { return std::string(p.param); });
