// The first chapter played headless with the virtual gamepad alone (SDL's virtual joystick through the
// GameController API), from the title to the chapter-break save offer.
#include "support/RunProgram.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace {

TEST(GamepadPlaythrough, TheFirstChapterToItsBreakWithTheGamepadAlone) {
    vz::test::TempDir dir;
    const auto dump = dir.path() / "end.json";
    const std::string script = std::string(VZ_SOURCE_DIR) + "/tests/playthrough/gamepad-to-chapter-break.txt";
    auto r = vz::test::RunProgram(VZ_PROGRAM, "--headless --lang ja_JP --asset-dir " + std::string(VZ_BINARY_DIR) +
                                                  "/assets --data-dir " + (dir.path() / "data").string() +
                                                  " --script " + script + " --dump-state " + dump.string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("gamepad connected"), std::string::npos) << r.output;
    std::ifstream in(dump);
    const auto state = nlohmann::json::parse(in);
    EXPECT_EQ(state["scene"], "Main");
    // The chapter-2 offer: the check dialog asks whether to save here.
    EXPECT_EQ(state["ui"]["TitleCallStatus"], 1) << state.dump(2);
    EXPECT_EQ(state["ui"]["CheckStatus"], 1);
    EXPECT_EQ(state["SaveData"]["LastGameChapter"], 2);
}

} // namespace
