// One headless play run three times: drawing only the frames its screenshots need, drawing every frame
// (where most frames repaint only what changed), and taking no screenshots at all. Logic must not
// notice: the dumps match byte for byte, and so do the screenshots, which checks the repainted frames
// against frames drawn whole.
#include "PlaythroughScript.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <iterator>
#include <regex>
#include <string>

using playthrough::CellTap;

namespace {

std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in) << "missing " << file;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A dump with the wall-clock times of saves blanked: two runs cross a minute apart.
std::string DumpText(const std::filesystem::path& file) {
    static const std::regex stamp(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2})");
    return std::regex_replace(FileBytes(file), stamp, "(time)");
}

// The guest room's opening read in quick taps (each completes or turns a page), a walk, Mika's talk
// begun, the menu opened.
void WriteSteps(playthrough::Script& s) {
    s.Wait(0.5).Screenshot("arrival").Dump("arrival");
    s.Wait(1.0).TapThrough(4, 1.2).Screenshot("opening-talk").Dump("opening-talk");
    s.TapThrough(20, 0.5).Dump("opening");
    s.Tap(CellTap(-2, 0)).Wait(2.0).Screenshot("walk").Dump("walk");
    s.Tap(CellTap(0, -1)).Wait(2.0).Screenshot("talk").Dump("talk");
    s.TapThrough(6, 0.5).Tap(playthrough::MenuButton()).Wait(1.0).Screenshot("menu").Dump("menu");
}

const char* const STEPS[] = {"arrival", "opening-talk", "opening", "walk", "talk", "menu"};
const char* const SHOTS[] = {"arrival", "opening-talk", "walk", "talk", "menu"};

TEST(DrawnFramesPlaythrough, DrawingEveryFrameOnlyScreenshotsOrNoneGivesTheSameDumpsAndPictures) {
    vz::test::TempDir dir;
    const auto play = [&](const std::string& name, const std::string& extra, bool screenshots = true) {
        const auto out = dir / name;
        std::filesystem::create_directories(out / "data");
        playthrough::Script script{out, screenshots};
        WriteSteps(script);
        const auto file = dir.Write(name + ".txt", script.Text());
        const auto run = vz::test::RunProgram(
            VZ_PROGRAM, "--headless --new-game " + extra + " --width " +
                            std::to_string(playthrough::SCREEN_W) + " --height " +
                            std::to_string(playthrough::SCREEN_H) + " --asset-dir " +
                            std::string(VZ_BINARY_DIR) + "/assets --data-dir " + (out / "data").string() +
                            " --script " + file.string() + " --dump-state " + (out / "end.json").string());
        EXPECT_EQ(run.code, 0) << run.output;
        return out;
    };
    auto leanRun = std::async(std::launch::async, play, "lean", "", true);
    auto blindRun = std::async(std::launch::async, play, "blind", "", false);
    const auto full = play("full", "--draw-every-frame");
    const auto lean = leanRun.get();
    const auto blind = blindRun.get();

    for (const char* step : STEPS) {
        const std::string a = DumpText(lean / (std::string(step) + ".json"));
        EXPECT_FALSE(a.empty()) << step;
        EXPECT_EQ(a, DumpText(full / (std::string(step) + ".json"))) << "the dumps differ at " << step;
        EXPECT_EQ(a, DumpText(blind / (std::string(step) + ".json")))
            << "taking screenshots changed the play at " << step;
    }
    EXPECT_EQ(DumpText(lean / "end.json"), DumpText(full / "end.json"));
    EXPECT_EQ(DumpText(lean / "end.json"), DumpText(blind / "end.json"));
    for (const char* shot : SHOTS) {
        const std::string a = FileBytes(lean / (std::string(shot) + ".png"));
        EXPECT_GT(a.size(), 1000u) << shot;
        EXPECT_TRUE(a == FileBytes(full / (std::string(shot) + ".png"))) << "the pictures differ at " << shot;
    }
}

} // namespace
