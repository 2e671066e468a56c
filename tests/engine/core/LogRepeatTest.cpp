// A line that floods the log is written a few times a second and counted for the rest.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

long CountOf(const std::vector<std::string>& lines, const std::string& text) {
    return std::count(lines.begin(), lines.end(), text);
}

TEST(LogRepeats, AFloodIsCountedAndTheCountWrittenWhenItsSecondIsOver) {
    vz::Log::Capture capture;
    vz::Log::Tick(100);
    for (int i = 0; i < 1207; ++i) {
        vz::Log::Warn("map move with effect {}: the map stays", 5);
    }
    vz::Log::Warn("another line");
    EXPECT_EQ(CountOf(capture.Lines(), "map move with effect 5: the map stays"), vz::Log::REPEATS_SHOWN);
    EXPECT_EQ(CountOf(capture.Lines(), "another line"), 1);

    vz::Log::Tick(100.5); // the same second: nothing more yet
    EXPECT_EQ(capture.Lines().size(), static_cast<size_t>(vz::Log::REPEATS_SHOWN + 1));
    vz::Log::Tick(101.2);
    EXPECT_EQ(capture.Lines().back(), "… 1,204 more times: map move with effect 5: the map stays");

    // A new second shows the line again.
    vz::Log::Warn("map move with effect {}: the map stays", 5);
    EXPECT_EQ(capture.Lines().back(), "map move with effect 5: the map stays");
    vz::Log::FlushRepeats();
}

TEST(LogRepeats, AClockThatStartsAgainForgetsTheOldSecond) {
    vz::Log::Capture capture;
    vz::Log::Tick(50);
    for (int i = 0; i < 5; ++i) {
        vz::Log::Info("same");
    }
    vz::Log::Tick(0); // the next frame loop: the count is written, the line is new again
    vz::Log::Info("same");
    const auto lines = capture.Lines();
    EXPECT_EQ(CountOf(lines, "… 2 more times: same"), 1);
    EXPECT_EQ(lines.back(), "same");
    vz::Log::FlushRepeats();
}

} // namespace
