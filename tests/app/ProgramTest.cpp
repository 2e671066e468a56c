/*
 * Runs the built game as a separate process and judges it from outside, by its exit code, its
 * output and the files it leaves. Nearly every run is headless and gets a fresh temporary folder,
 * so tests share no state and stay out of the player's real data. Scripts supply the input and
 * decide how long a run lasts, and a state dump shows where it ended. The test of two copies on
 * one data folder also needs a game that keeps running, so it forks one, waits for its log to show
 * that it has started, and kills it later.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "state/ConstUtil.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {
using Result = vz::test::ProgramResult;

// Arguments are one string, as on a command line. Tests that need a shell prefix such as ulimit or
// cd call vz::test::RunProgram directly instead.
Result RunProgram(const std::string& args) {
    return vz::test::RunProgram(VZ_PROGRAM, args);
}

std::string AssetDir() {
    return std::string(VZ_BINARY_DIR) + "/assets";
}
} // namespace

TEST(Program, BadArgumentsGiveOneLineAndExitCode2) {
    // In order: an unknown option, a value that is no number, a script that does not exist, and a
    // file that exists but holds no script. Only the third asks for --headless, so the others must
    // be refused without relying on it.
    for (const char* args : {"--no-such-option", "--width abc", "--script /no/such/file --headless",
                             "--script " VZ_SOURCE_DIR "/README.md"}) {
        auto r = RunProgram(args);
        EXPECT_EQ(r.code, 2) << args;
        // Exactly one newline means the message stands alone, with no usage text or second error
        // after it.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << args << ": " << r.output;
        // rfind with position 0 can match only at the very start, so this is a "starts with" test.
        EXPECT_EQ(r.output.rfind("virizavo: ", 0), 0u) << r.output;
    }
}

TEST(Program, VersionIsTheOneTheTitleShows) {
    auto r = RunProgram("--version");
    EXPECT_EQ(r.code, 0);
    // The whole output is compared, so even one extra log line on --version fails.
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
    // The display choice in force is written back at quit, as in a window.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "gameconfig.json"));
}

// Starts the program in the background with its output thrown away; returns its process id.
pid_t StartInBackground(const std::vector<std::string>& args) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // execv takes non-const pointers, hence the casts. They point into the strings of `args`,
        // which the child has in its own copy of memory until execv replaces it.
        std::vector<char*> argv{const_cast<char*>(VZ_PROGRAM)};
        for (const auto& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        // Redirected before execv because open descriptors pass to the new program. This way its
        // output does not mix with the test's.
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execv(VZ_PROGRAM, argv.data());
        ::_exit(127);
    }
    // Only the parent gets here, since the child ends in execv or _exit. A failed fork gives -1,
    // which the caller must check before it passes the id to kill: there -1 means every process it
    // may signal.
    return pid;
}

// Waits (up to 20 s) until `file` holds `text`.
bool WaitForText(const std::filesystem::path& file, const std::string& text) {
    // 400 rounds of 50 ms make the 20 s. The file is read afresh each round because the other
    // process is still writing it.
    for (int i = 0; i < 400; ++i) {
        if (vz::test::ReadText(file).find(text) != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(Program, ASecondCopyOnTheSameDataFolderSaysSoInThePlayersLanguageAndTouchesNothing) {
    vz::test::TempDir dir;
    const auto data = dir.path() / "data";
    // A player who chose Chinese: the stored language, not the device's, speaks.
    dir.Write("data/prefs.json", R"({"SaveDataOnDLC": "{\"Language\": \"CH\"}"})");
    // The script outlasts the test by far, so the first copy holds the folder until it is killed
    // below.
    const auto forever = dir.Write("forever.txt", "wait 100000\n");
    const pid_t first = StartInBackground(
        {"--headless", "--asset-dir", AssetDir(), "--data-dir", data.string(), "--script", forever.string()});
    ASSERT_GT(first, 0);
    // Without this wait the second copy could reach the folder first, and the wrong one would be
    // turned away.
    ASSERT_TRUE(WaitForText(data / "virizavo.log", "assets: ")) << "the first copy did not start";

    // The device language given here is Japanese while the stored one is Chinese, so the Chinese
    // message below can only come from the stored choice.
    auto second =
        RunProgram("--headless --lang ja_JP --asset-dir " + AssetDir() + " --data-dir " + data.string());
    EXPECT_EQ(second.code, 3) << second.output;
    EXPECT_NE(second.output.find("游戏已在运行中"), std::string::npos) << second.output;
    // The running copy's log is neither rotated nor written by the second one.
    EXPECT_FALSE(std::filesystem::exists(data / "virizavo.log.1"));
    const std::string log = vz::test::ReadText(data / "virizavo.log");
    // The first and the last match are at the same place only when the text occurs once. A second
    // start written into this log would move the last one.
    EXPECT_EQ(log.find("assets: "), log.rfind("assets: ")) << log;

    // A killed copy leaves its log behind, and its lock dies with it: the next start plays and keeps
    // the killed run's log as the last one.
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    // Read only after waitpid has returned: the process is gone by then, so the text can no longer
    // change before it is compared with the rotated log.
    const std::string killedLog = vz::test::ReadText(data / "virizavo.log");
    EXPECT_NE(killedLog.find("assets: "), std::string::npos) << killedLog;
    auto next = RunProgram("--headless --asset-dir " + AssetDir() + " --data-dir " + data.string());
    EXPECT_EQ(next.code, 0) << next.output;
    EXPECT_EQ(vz::test::ReadText(data / "virizavo.log.1"), killedLog);
}

// Going over the limit raises SIGXFSZ, which ends a process by default. When the signal is ignored
// the write fails with EFBIG instead, whose message is the "File too large" looked for below.
TEST(Program, AFileSizeLimitFailsTheWritesInsteadOfKillingTheGame) {
    vz::test::TempDir dir;
    // 100 KiB a file: the working database fits, the pristine copy does not.
    auto r = vz::test::RunProgram("ulimit -f 100 && exec " VZ_PROGRAM,
                                  "--headless --new-game --asset-dir " + AssetDir() + " --data-dir " +
                                      (dir.path() / "data").string() + " --script " +
                                      dir.Write("s.txt", "wait 2\n").string());
    EXPECT_EQ(r.code, 0) << r.output; // a signal would give -1
    EXPECT_NE(r.output.find("File too large"), std::string::npos) << r.output;
}

TEST(Program, WithoutAnAbsoluteHomeOrXdgDataHomeTheGameStopsWithOneLineAndWritesNothing) {
    vz::test::TempDir dir;
    // The first case has no XDG_DATA_HOME and an empty HOME, the second has relative paths in
    // both. The run starts inside the temporary folder, so a game that accepted "share" or "home"
    // would create it there and the emptiness check would catch it.
    for (const char* env : {"env -u XDG_DATA_HOME HOME=", "env XDG_DATA_HOME=share HOME=home"}) {
        auto r = vz::test::RunProgram("cd " + dir.path().string() + " && " + env + " " VZ_PROGRAM,
                                      "--headless --asset-dir " + AssetDir());
        EXPECT_EQ(r.code, 1) << env << ": " << r.output;
        EXPECT_NE(r.output.find("virizavo: no data folder"), std::string::npos) << env << ": " << r.output;
        EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << env;
    }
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
    // A plain file stands where a parent folder is needed, so creating "data" under it fails for
    // every user. Permission bits would not stop root.
    const auto blocker = dir.Write("file", "a file where the data folder should go");
    // The tap presses the dialog's OK. The screenshot after the long wait is a tripwire: its file
    // can exist only if the game was still running the script then.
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

    // This script does not tap, so the dialog is still up when the state is dumped and its text
    // can be read from "notice".
    const auto look = dir.Write("look.txt", "wait 0.5\n");
    r = RunProgram("--headless --lang zh_CN --asset-dir " + AssetDir() + " --data-dir " +
                   (blocker / "data").string() + " --script " + look.string() + " --dump-state " +
                   dump.string());
    std::ifstream in(dump);
    ASSERT_TRUE(in) << r.output;
    EXPECT_EQ(nlohmann::json::parse(in)["notice"].get<std::string>().rfind("无法写入数据文件夹", 0), 0u);
}
