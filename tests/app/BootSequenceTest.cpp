/*
 * Boots the game in its own process with a small script of waits, taps and keys, then checks the
 * traces it leaves: the exit code, JSON state dumps, the log and screenshots. Each test has its
 * own temporary folder, so no files pass between tests. Runs within one test share the data
 * folder, and the screenshot test relies on this to compare the second run with the first.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

// The real program booting headless: boot scene, splash, title.
class BootSequence : public ::testing::Test {
protected:
    // The script goes to the same boot.txt on each call, and `extra` comes last on the command
    // line.
    vz::test::ProgramResult Run(const std::string& script, const std::string& extra = "") {
        const auto file = dir.Write("boot.txt", script);
        return vz::test::RunProgram(
            VZ_PROGRAM, "--headless --lang ja_JP --asset-dir " VZ_BINARY_DIR "/assets --data-dir " +
                            data().string() + " --script " + file.string() + " " + extra);
    }
    // A dump that was not written gives a null value. Indexing that temporary gives null again, so
    // a comparison with a scene name fails normally instead of throwing.
    nlohmann::json Dump(const std::string& name) {
        std::ifstream in(dir.path() / name);
        return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    }
    std::filesystem::path data() const { return dir.path() / "data"; }
    std::string Log() const {
        std::ifstream in(data() / "virizavo.log");
        return {std::istreambuf_iterator<char>(in), {}};
    }

    vz::test::TempDir dir;
};

TEST_F(BootSequence, TheTitleComesOnlyAfterBothPicturesAndTheLastFadeWhateverIsPressed) {
    const std::string d = dir.path().string() + "/";
    // The waits add up to 0.2 + 5 + 4.3 = 9.5 s before b.json and 9.9 s before c.json; the taps
    // and keys between them try to cut the pictures short.
    auto r = Run("wait 0.2\ndump " + d +
                 "a.json\ntap 640 360\nkey Space\nkey Escape\nwait 5\ntap 640 660\n"
                 "wait 4.3\ndump " +
                 d + "b.json\nwait 0.4\ndump " + d + "c.json\n");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(Dump("a.json")["scene"], "_SplashScene");
    // 8.6 s of pictures and 1 s of fade: still the splash at 9.5 s, the title at 9.9 s.
    EXPECT_EQ(Dump("b.json")["scene"], "_SplashScene");
    const auto title = Dump("c.json");
    EXPECT_EQ(title["scene"], "Start");
    // The display configuration was loaded at boot (defaults: full screen) and is shown in the dump.
    EXPECT_EQ(
        title["display"]["GameConfig"],
        (nlohmann::json{{"FullScreenResolution", -1}, {"WindowScreenResolution", 1}, {"FullScreen", true}}));
    EXPECT_EQ(title["display"]["fullScreen"], true);
    EXPECT_EQ(title["language"], (nlohmann::json{{"Language", "JP"}, {"talkFont", "Noto Sans CJK JP"}}));
    EXPECT_FALSE(std::filesystem::exists(data() / "screenshots"))
        << "Space took a screenshot without --dev-tools";
}

TEST_F(BootSequence, ABrokenConfigurationFileGivesOneLogLineAndTheGameStillRuns) {
    std::filesystem::create_directories(data());
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the program starts.
    std::ofstream(data() / "gameconfig.json")
        << R"({"FullScreenResolution": 12, "WindowScreenResolution": "big", "FullScreen": false})";
    auto r = Run("wait 0.1\ndump " + dir.path().string() + "/a.json\n");
    ASSERT_EQ(r.code, 0) << r.output;
    // The values are read one by one: the text "big" falls back to the default 1, while 12 and
    // false from the same file are kept.
    EXPECT_EQ(
        Dump("a.json")["display"]["GameConfig"],
        (nlohmann::json{{"FullScreenResolution", 12}, {"WindowScreenResolution", 1}, {"FullScreen", false}}));
    const std::string log = Log();
    EXPECT_NE(log.find("gameconfig.json: WindowScreenResolution is not a whole number"), std::string::npos)
        << log;
}

TEST_F(BootSequence, F12WritesOneScreenshotIntoTheDataFolderAndDevToolsAddSpace) {
    auto r = Run("wait 0.1\nkey F12\nwait 0.1\n");
    ASSERT_EQ(r.code, 0) << r.output;
    std::vector<std::filesystem::path> shots;
    for (const auto& e : std::filesystem::directory_iterator(data() / "screenshots")) {
        shots.push_back(e.path());
    }
    // This must stop the test on failure, because shots[0] is read below and in the second run.
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].extension(), ".png");
    EXPECT_NE(Log().find("screenshot saved: " + shots[0].filename().string()), std::string::npos);

    r = Run("wait 0.1\nkey Space\nwait 0.1\n", "--dev-tools");
    ASSERT_EQ(r.code, 0) << r.output;
    size_t count = 0;
    // Directory order is unspecified, so the flag gathers over both files. The first picture
    // cannot be more than twice its own size, so only the new one can set it.
    bool enlarged = false;
    for (const auto& e : std::filesystem::directory_iterator(data() / "screenshots")) {
        ++count;
        // 1280 × 720 enlarged to reach 2048 in both directions: three times.
        enlarged =
            enlarged || std::filesystem::file_size(e.path()) > std::filesystem::file_size(shots[0]) * 2;
    }
    // One picture is left from the F12 run and one comes from Space.
    EXPECT_EQ(count, 2u);
    EXPECT_TRUE(enlarged);
}

} // namespace
