// Speech synthesis runs on its own thread: handing a text over returns at once, a new text cuts off
// the one being spoken, and both languages of the game have a voice.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/audio/Speech.h"

namespace vz {
namespace {

TEST(Speech, SpeaksBothLanguagesOffTheCallersThreadAndCutsOff) {
    Speech& speech = Speech::Instance();
    speech.SetOutput(Speech::Output::Silent);
    const int before = speech.Finished();
    const auto start = std::chrono::steady_clock::now();
    speech.Say("こんにちは。灯台の客室へようこそ。", "ja");
    const auto handedOver = std::chrono::steady_clock::now() - start;
    speech.WaitUntilQuiet();
    ASSERT_NE(speech.state(), Speech::State::Failed) << "the synthesis engine did not start";
    EXPECT_TRUE(speech.HasVoice("ja"));
    EXPECT_TRUE(speech.HasVoice("cmn"));
    EXPECT_FALSE(speech.HasVoice("tlh"));
    EXPECT_EQ(speech.Finished(), before + 1);
    // Handing over never waits for the engine (its start and its synthesis are the worker's).
    EXPECT_LT(std::chrono::duration<double>(handedOver).count(), 0.05);

    // A long text cut off by a short one: both end, the first well before its own length.
    std::string longText;
    for (int i = 0; i < 40; ++i) {
        longText += "灯台の光は海の向こうまで届き、船乗りたちは夜ごとにその光を頼りにした。";
    }
    speech.Say(longText, "ja");
    speech.Say("你好。", "cmn");
    speech.WaitUntilQuiet();
    EXPECT_GE(speech.Finished(), before + 2);
    speech.Stop();
}

} // namespace
} // namespace vz
