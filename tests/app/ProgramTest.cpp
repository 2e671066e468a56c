#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "state/ConstUtil.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {
using Result = vz::test::ProgramResult;

Result RunProgram(const std::string& args) {
    return vz::test::RunProgram(VZ_PROGRAM, args);
}

std::string AssetDir() {
    return std::string(VZ_BINARY_DIR) + "/assets";
}
} // namespace

TEST(Program, BadArgumentsGiveOneLineAndExitCode2) {
    for (const char* args : {"--no-such-option", "--width abc", "--script /no/such/file --headless",
                             "--script " VZ_SOURCE_DIR "/README.md"}) {
        auto r = RunProgram(args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << args << ": " << r.output;
        EXPECT_EQ(r.output.rfind("virizavo: ", 0), 0u) << r.output;
    }
}

TEST(Program, VersionIsTheOneTheTitleShows) {
    auto r = RunProgram("--version");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.output, std::string("virizavo ") + ConstUtil::Game::APP_VER + "\n");
}

TEST(Program, HeadlessScriptRunProducesItsDump) {
    vz::test::TempDir dir;
    const auto script = dir.Write("play.txt", "wait 0.5\ntap 640 360\nwait 0.2\n");
    const auto dump = dir.path() / "state.json";
    auto r =
        RunProgram("--headless --asset-dir " + AssetDir() + " --data-dir " + (dir.path() / "data").string() +
                   " --script " + script.string() + " --dump-state " + dump.string());
    ASSERT_EQ(r.code, 0) << r.output;
    std::ifstream in(dump);
    ASSERT_TRUE(in) << "no dump written";
    auto j = nlohmann::json::parse(in);
    EXPECT_TRUE(j.contains("scene"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "virizavo.log"));
}

TEST(Program, AnUnknownScriptCommandStopsWithItsLine) {
    vz::test::TempDir dir;
    const auto script = dir.Write("bad.txt", "wait 0.1\nfly away\n");
    auto r = RunProgram("--headless --asset-dir " + AssetDir() + " --data-dir " + dir.path().string() +
                        " --script " + script.string());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("bad.txt:2: unknown command 'fly'"), std::string::npos) << r.output;
}

TEST(Program, AnUnwritableDataFolderGivesOneLineAndADialogWhoseOkEndsTheGame) {
    vz::test::TempDir dir;
    const auto blocker = dir.Write("file", "a file where the data folder should go");
    const auto script = dir.Write("ok.txt", "wait 0.5\ntap 640 445\nwait 5\nscreenshot " +
                                                (dir.path() / "after.png").string() + "\n");
    const auto dump = dir.path() / "state.json";
    auto r =
        RunProgram("--headless --asset-dir " + AssetDir() + " --data-dir " + (blocker / "data").string() +
                   " --script " + script.string() + " --dump-state " + dump.string());
    EXPECT_EQ(r.code, 0) << r.output;
    const std::string line = "virizavo: cannot use the data folder " + (blocker / "data").string();
    EXPECT_NE(r.output.find(line), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(line), r.output.rfind(line));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "after.png")); // OK ended the game

    const auto look = dir.Write("look.txt", "wait 0.5\n");
    r = RunProgram("--headless --lang zh_CN --asset-dir " + AssetDir() + " --data-dir " +
                   (blocker / "data").string() + " --script " + look.string() + " --dump-state " +
                   dump.string());
    std::ifstream in(dump);
    ASSERT_TRUE(in) << r.output;
    EXPECT_EQ(nlohmann::json::parse(in)["notice"].get<std::string>().rfind("无法写入数据文件夹", 0), 0u);
}
