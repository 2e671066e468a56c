/*
 * Parses small headless scripts from strings, checks the commands or the error they give, and runs
 * them through HeadlessRunner on a fresh Engine. Stages that the tests add to the engine take the
 * place of the game: in each frame they copy the input that the runner has fed in, and the copies
 * are compared once Run has returned. Stages that read the queue directly also empty it, so that
 * an event is collected once. Failures while running are read from the runner's Error, which names
 * the script line.
 */
#include <gtest/gtest.h>

#include "engine/core/StateDump.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/headless/HeadlessScript.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/scene/Engine.h"
#include "support/TempDir.h"

#include <fstream>

using namespace vz;

TEST(HeadlessScript, ParsesEveryCommandAndSkipsCommentsAndBlankLines) {
    auto r = ParseHeadlessScript("# start\nwait 1.5\n\ntap 640 360\npress 1 2 # held\nrelease 1 2\n"
                                 "key Escape\nscreenshot out.png\ndump state.json\nquit\n",
                                 "s.txt");
    ASSERT_TRUE(r.error.empty()) << r.error;
    // Ten lines go in; the comment and the empty line give no command.
    ASSERT_EQ(r.commands.size(), 8u);
    EXPECT_EQ(r.commands[0].kind, ScriptCommand::Kind::Wait);
    EXPECT_DOUBLE_EQ(r.commands[0].seconds, 1.5);
    EXPECT_EQ(r.commands[0].line, 2);
    EXPECT_EQ(r.commands[1].kind, ScriptCommand::Kind::Tap);
    EXPECT_FLOAT_EQ(r.commands[1].x, 640);
    EXPECT_EQ(r.commands[4].text, "Escape");
    EXPECT_EQ(r.commands[6].text, "state.json");
    EXPECT_EQ(r.commands[7].kind, ScriptCommand::Kind::Quit);

    // Key names may have spaces; a key can be held across waits.
    auto held = ParseHeadlessScript("key Page Up\nkeydown Left Ctrl\nwait 1\nkeyup Left Ctrl\n", "s.txt");
    ASSERT_TRUE(held.error.empty()) << held.error;
    ASSERT_EQ(held.commands.size(), 4u);
    EXPECT_EQ(held.commands[0].text, "Page Up");
    EXPECT_EQ(held.commands[1].kind, ScriptCommand::Kind::KeyDown);
    EXPECT_EQ(held.commands[1].text, "Left Ctrl");
    EXPECT_EQ(held.commands[3].kind, ScriptCommand::Kind::KeyUp);
}

TEST(HeadlessScript, BadLinesNameTheFileAndLine) {
    // Each expected text is only the start of the message. Numbers that can be read but are out of
    // range, such as 1e300, 100001 or a stick at -1.5, are refused with the same opening words as
    // missing ones.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"wait\n", "s.txt:1: wait needs one number"},
        {"wait -1\n", "s.txt:1: wait needs"},
        {"wait 1\ntap 10\n", "s.txt:2: tap needs a pixel position"},
        {"tap a b\n", "s.txt:1: tap needs"},
        {"tap 1e300 -1e300\n", "s.txt:1: tap needs"},
        {"press 640 100001\n", "s.txt:1: press needs"},
        {"key\n", "s.txt:1: key needs"},
        {"keydown\n", "s.txt:1: keydown needs a key name"},
        {"dump\n", "s.txt:1: dump needs one file name"},
        {"quit now\n", "s.txt:1: quit takes nothing"},
        {"\n\njump 3\n", "s.txt:3: unknown command 'jump'"},
        {"text   \n", "s.txt:1: text needs something to type"},
        {"pad\n", "s.txt:1: pad needs one button"},
        {"padup A B\n", "s.txt:1: padup needs one button"},
        {"stick 0\n", "s.txt:1: stick needs the left stick's position"},
        {"stick 0 -1.5\n", "s.txt:1: stick needs"},
        {"unplug now\n", "s.txt:1: unplug takes nothing"},
    };
    for (const auto& [text, expected] : cases) {
        auto r = ParseHeadlessScript(text, "s.txt");
        // rfind with position 0 matches only at the very start, which makes this a prefix test.
        EXPECT_EQ(r.error.rfind(expected, 0), 0u) << text << " gave " << r.error;
        // One bad line voids the whole script: "wait 1" followed by "tap 10" gives no commands,
        // although its first line is good.
        EXPECT_TRUE(r.commands.empty());
    }
}

TEST(HeadlessRunner, StepsFixedFramesFeedsInputAndWritesDumps) {
    Engine engine;
    test::TempDir dir;
    std::vector<PointerEvent> seen;
    engine.AddStage(Stage::Input, [&] {
        for (auto& p : engine.input().pointers) {
            seen.push_back(p);
        }
        engine.input().pointers.clear();
    });
    // The callback refers to the local engine, so it is unregistered below before the engine goes
    // out of scope.
    StateDump::Register("frame", [&] { return nlohmann::ordered_json(engine.clock().FrameCount()); });
    const auto dump = (dir.path() / "d.json").string();
    auto r = ParseHeadlessScript("wait 0.5\ntap 100 200\ndump " + dump + "\nquit\nwait 10\n", "s");
    HeadlessRunner runner(engine);
    ASSERT_TRUE(runner.Run(r.commands));
    StateDump::Unregister("frame");
    // At 60 frames a second, 0.5 s makes 30 frames, and the tap adds one for the press and one for
    // the release. The dump and quit add none; a wait of 10 s that ran after quit would add 600
    // more.
    EXPECT_EQ(engine.clock().FrameCount(), 32u) << "30 frames of waiting, two for the tap, none after quit";
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].phase, PointerPhase::Press);
    EXPECT_EQ(seen[1].phase, PointerPhase::Release);
    EXPECT_FLOAT_EQ(seen[1].y, 200);
    std::ifstream in(dump);
    auto j = nlohmann::json::parse(in);
    // The dump already shows 32, so it was written after both frames of the tap.
    EXPECT_EQ(j["frame"], 32);
}

// The virtual gamepad: its buttons reach the game as the pad's keys, through SDL; an unknown button
// or an unplug with none attached stops the run at its line.
TEST(HeadlessRunner, PadCommandsPressTheVirtualGamepad) {
    Engine engine;
    InputModule::Install(engine, false);
    std::vector<std::string> seen;
    // The keys are asked for in LateUpdate, after the frame's input has been handled. Down and up
    // hold for a single frame, so a key reported twice would add an entry and fail the comparison
    // below.
    engine.AddStage(Stage::LateUpdate, [&] {
        for (const char* k : {"Pad A", "Stick Up"}) {
            if (Input::GetKeyDown(k)) {
                seen.push_back(std::string(k) + " down");
            }
            if (Input::GetKeyUp(k)) {
                seen.push_back(std::string(k) + " up");
            }
        }
    });
    // A negative y pushes the stick up, which arrives as the key "Stick Up"; putting it back to 0
    // 0 releases that key. The closing unplug leaves no pad attached, which the last check of this
    // test needs.
    auto r = ParseHeadlessScript("pad A\nstick 0 -1\nstick 0 0\nunplug\n", "s");
    ASSERT_TRUE(r.error.empty()) << r.error;
    HeadlessRunner runner(engine);
    ASSERT_TRUE(runner.Run(r.commands)) << runner.Error();
    EXPECT_EQ(seen, (std::vector<std::string>{"Pad A down", "Pad A up", "Stick Up down", "Stick Up up"}));
    auto bad = ParseHeadlessScript("wait 0.1\npad Turbo\n", "s");
    EXPECT_FALSE(runner.Run(bad.commands));
    EXPECT_EQ(runner.Error(), "line 2: the virtual gamepad cannot do 'Turbo'");
    auto unplugged = ParseHeadlessScript("unplug\n", "s");
    // The same command that succeeded above now fails, as the first script has already removed the
    // pad.
    EXPECT_FALSE(runner.Run(unplugged.commands));
    InputModule::Uninstall();
}

TEST(HeadlessRunner, AWheelKeyAlsoTurnsTheWheelUnderThePointer) {
    Engine engine;
    std::vector<WheelEvent> turns;
    engine.AddStage(Stage::Input, [&] {
        turns.insert(turns.end(), engine.input().wheels.begin(), engine.input().wheels.end());
        engine.input().Clear();
    });
    // Key names ignore case, so "wheel up" works too. The plain "Down" key must not turn the
    // wheel: three keys give two turns, -1 for down and 1 for up.
    auto r = ParseHeadlessScript("key Wheel Down\nkey wheel up\nkey Down\n", "s");
    HeadlessRunner runner(engine);
    ASSERT_TRUE(runner.Run(r.commands));
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_FLOAT_EQ(turns[0].y, -1);
    EXPECT_FLOAT_EQ(turns[1].y, 1);
}

TEST(HeadlessScript, TextKeepsInnerSpacesAndCharactersAndTypesIntoTheQueue) {
    auto r = ParseHeadlessScript("text 张 三 ·x  \ntext a#b\n", "s.txt");
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_EQ(r.commands.size(), 2u);
    EXPECT_EQ(r.commands[0].kind, ScriptCommand::Kind::Text);
    // The spaces at the end of the line are cut, those between the characters stay.
    EXPECT_EQ(r.commands[0].text, "张 三 ·x");
    EXPECT_EQ(r.commands[1].text, "a") << "a '#' starts a comment, as on every line";

    Engine engine;
    std::vector<TextEvent> typed;
    engine.AddStage(Stage::Input, [&] {
        typed.insert(typed.end(), engine.input().texts.begin(), engine.input().texts.end());
        engine.input().texts.clear();
    });
    HeadlessRunner runner(engine);
    ASSERT_TRUE(runner.Run(r.commands));
    ASSERT_EQ(typed.size(), 2u);
    EXPECT_EQ(typed[0].text, "张 三 ·x");
    // Text from a script arrives as finished input, not as text still being composed.
    EXPECT_FALSE(typed[0].composing);
}

TEST(HeadlessRunner, AScreenshotThatFailsStopsTheRunWithItsLine) {
    Engine engine;
    HeadlessRunner runner(engine);
    // The hook that would take the picture is replaced by one that reports failure, so no window
    // or renderer is needed to test the runner's answer to it.
    runner.screenshot = [](const std::filesystem::path&) { return false; };
    auto r = ParseHeadlessScript("wait 0.1\nscreenshot x.png\n", "s");
    EXPECT_FALSE(runner.Run(r.commands));
    EXPECT_NE(runner.Error().find("line 2"), std::string::npos);
}
