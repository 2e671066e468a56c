// The first chapter played headless with the virtual gamepad alone (SDL's virtual joystick through the
// GameController API), from the title to the chapter-break save offer; and the same route with the
// keyboard alone (Enter for A, the arrow keys for the D-pad).
#include "support/RunProgram.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace {

// The gamepad's script, or the same presses as keys.
std::string Route(bool keyboard) {
    std::ifstream in(std::string(VZ_SOURCE_DIR) + "/tests/playthrough/gamepad-to-chapter-break.txt");
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (keyboard && line.rfind("pad ", 0) == 0) {
            const std::string button = line.substr(4);
            line = "key " + (button == "A" ? std::string("Return") : button);
        }
        out += line + "\n";
    }
    return out;
}

void PlayToTheBreak(bool keyboard) {
    vz::test::TempDir dir;
    const auto dump = dir.path() / "end.json";
    const std::string script = dir.Write("route.txt", Route(keyboard)).string();
    auto r =
        vz::test::RunProgram(VZ_PROGRAM, "--headless --lang ja_JP --asset-dir " + std::string(VZ_BINARY_DIR) +
                                             "/assets --data-dir " + (dir.path() / "data").string() +
                                             " --script " + script + " --dump-state " + dump.string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("gamepad connected") != std::string::npos, !keyboard) << r.output;
    std::ifstream in(dump);
    const auto state = nlohmann::json::parse(in);
    EXPECT_EQ(state["scene"], "Main");
    // The chapter-2 offer: the check dialog asks whether to save here.
    EXPECT_EQ(state["ui"]["TitleCallStatus"], 1) << state.dump(2);
    EXPECT_EQ(state["ui"]["CheckStatus"], 1);
    EXPECT_EQ(state["SaveData"]["LastGameChapter"], 2);
}

TEST(GamepadPlaythrough, TheFirstChapterToItsBreakWithTheGamepadAlone) {
    PlayToTheBreak(false);
}

TEST(GamepadPlaythrough, TheSameRouteWithTheKeyboardAlone) {
    PlayToTheBreak(true);
}

} // namespace
