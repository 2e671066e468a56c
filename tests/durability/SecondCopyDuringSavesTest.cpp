// A player starts the game a second time while the first copy saves (250 saves through the
// in-game menu): every second start must only say that the game runs and stop, and the first copy must
// lose nothing — every save done, no database taken for damaged, nothing set aside.
#include "GameRun.h"
#include "db/DatabaseCheck.h"
#include "playthrough/PlaythroughScript.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr int SAVES = 250;
constexpr int SECOND_STARTS = 30;

TEST(SecondCopy, StartedAtAnyMomentOfTheFirstCopysSavesLosesNothing) {
    vz::test::TempDir dir;
    const fs::path data = dir / "data";
    playthrough::Script script{dir.path(), false};
    script.Wait(1.5).TapThrough(22, 0.6).Wait(2.0);
    for (int n = 0; n < SAVES; ++n) {
        script.Tap(playthrough::MenuButton()).Wait(0.6).Tap(playthrough::SaveButton()).Wait(0.6);
        script.Tap(playthrough::SlotButton(n % 7)).Wait(0.6).Tap(playthrough::OkButton()).Wait(0.6);
        script.Tap(playthrough::MenuButton()).Wait(0.6);
    }
    script.Dump("end");
    const fs::path saves = dir.Write("saves.txt", script.Text());
    const fs::path nothing = dir.Write("nothing.txt", "wait 0.1\n");

    // How long the saves take here, so that the second starts spread over all of them.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(durability::PlayGame(dir / "timing", saves, {"--new-game"}).code, 0);
    const auto length =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);

    const pid_t first = durability::StartGame(data, saves, {"--new-game"});
    std::mt19937 random(20270103);
    std::uniform_int_distribution<long> moment(50, std::max<long>(100, length.count() * 3 / 4));
    std::vector<long> moments;
    for (int i = 0; i < SECOND_STARTS; ++i) {
        moments.push_back(moment(random));
    }
    std::sort(moments.begin(), moments.end());
    // Each second copy starts at its moment without waiting for the ones before it, so that a slow
    // start on a loaded machine does not push the later ones past the first copy's end.
    const auto firstStarted = std::chrono::steady_clock::now();
    std::vector<pid_t> seconds;
    for (const long at : moments) {
        std::this_thread::sleep_until(firstStarted + std::chrono::milliseconds(at));
        seconds.push_back(durability::StartGame(data, nothing, {}));
    }
    int refused = 0;
    int ranAfterTheFirst = 0;
    for (const pid_t second : seconds) {
        const auto outcome = durability::WaitForGame(second);
        if (outcome.code == 3) {
            ++refused;
        } else {
            // Only once the first copy has ended may a second one play.
            EXPECT_EQ(outcome.code, 0);
            EXPECT_TRUE(fs::exists(script.DumpFile("end"))) << "a second copy played beside the first";
            ++ranAfterTheFirst;
        }
    }
    const auto outcome = durability::WaitForGame(first);
    EXPECT_EQ(outcome.code, 0);

    std::ifstream in(script.DumpFile("end"));
    ASSERT_TRUE(in) << "the first copy wrote no dump";
    const auto end = nlohmann::json::parse(in);
    for (int slot = 0; slot < 7; ++slot) {
        EXPECT_TRUE(end["CurrentState"]["SaveSlotUse"][slot].get<bool>()) << "slot " << slot;
    }
    const std::string log = vz::test::ReadText(data / "virizavo.log");
    EXPECT_EQ(log.find("failed"), std::string::npos) << log;
    EXPECT_EQ(log.find("damaged"), std::string::npos) << log;
    EXPECT_EQ(DatabaseCheck::Problem(data / "Virizavo.db", DatabaseCheck::WorkingTables()), "");
    for (const auto& entry : fs::directory_iterator(data)) {
        EXPECT_EQ(entry.path().filename().string().find(".broken-"), std::string::npos) << entry.path();
    }
    EXPECT_GE(refused, SECOND_STARTS * 2 / 3) << "the second starts did not meet the first copy's saves";
    std::cout << SAVES << " saves in " << length.count() << " ms; " << SECOND_STARTS
              << " second starts: " << refused << " told the game runs, " << ranAfterTheFirst
              << " after the first had ended\n";
}

} // namespace
