/*
 * Checks audio at three levels: the length read from a clip's header, the null backend's call log
 * and simulated playback, and the SDL mixer on a dummy device. The null backend tests tick a Clock
 * by hand, so positions and end times can be worked out beforehand. The mixer tests play in real
 * time and therefore check positions against bounds.
 */
#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include "AudioFixtures.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

TEST(ClipLength, ReadFromHeadersOfOggAndWav) {
    EXPECT_NEAR(ProbeClipLength(test::AUDIO_FIXTURES + "tone_0_5s.ogg"), 0.5, 0.01);
    EXPECT_NEAR(ProbeClipLength(test::AUDIO_FIXTURES + "tone_0_25s.wav"), 0.25, 0.001);
    EXPECT_EQ(ProbeClipLength(test::AUDIO_FIXTURES + "absent.ogg"), 0);
}

class NullAudio : public ::testing::Test {
protected:
    Clock clock;
    NullAudioBackend audio{[this] { return clock.Time(); }};

    void Advance(double seconds) {
        // Rounds to whole frames: 0.1 s gives int(6.5) = 6 ticks, and the added 0.5 keeps a
        // product just below a whole number from losing one.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            clock.Tick(1.0 / 60);
        }
    }
};

TEST_F(NullAudio, RecordsEachCallWithTheEngineTime) {
    AudioSourceId music = audio.CreateSource();
    auto clip = audio.LoadClip(test::AUDIO_FIXTURES + "tone_0_5s.ogg");
    ASSERT_TRUE(clip);
    Advance(1.0);
    audio.SetVolume(music, 0.5f);
    double startedAt = clock.Time();
    audio.Play(music, clip, 0.1, true);
    Advance(0.5);
    audio.PlayOneShot(music, clip, 0.5f);
    audio.Stop(music);

    const auto& calls = audio.Calls();
    // Creating the source and loading the clip are not logged, so the four are SetVolume, Play,
    // PlayOneShot and Stop, at indexes 0 to 3.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1].op, NullAudioBackend::Op::Play);
    // Exact, because no tick falls between reading the clock and Play; the sum of 60 ticks is only
    // near 1.0.
    EXPECT_EQ(calls[1].time, startedAt);
    EXPECT_NEAR(calls[1].time, 1.0, 1e-9);
    EXPECT_EQ(calls[1].clip, clip->Path());
    EXPECT_DOUBLE_EQ(calls[1].startSeconds, 0.1);
    EXPECT_TRUE(calls[1].loop);
    EXPECT_FLOAT_EQ(calls[2].volume, 0.25f); // one-shot: source volume × scale
    EXPECT_EQ(calls[3].op, NullAudioBackend::Op::Stop);
}

TEST_F(NullAudio, NonLoopingClipEndsAfterItsLengthAndLoopingOneWraps) {
    AudioSourceId once = audio.CreateSource();
    AudioSourceId looped = audio.CreateSource();
    auto clip = audio.LoadClip(test::AUDIO_FIXTURES + "tone_0_25s.wav");
    audio.Play(once, clip, 0.05, false);
    audio.Play(looped, clip, 0, true);
    Advance(0.1);
    EXPECT_TRUE(audio.IsPlaying(once));
    EXPECT_NEAR(audio.Time(once), 0.15, 1e-6);
    Advance(0.2);
    // The first source began at 0.05, so 0.3 s later it would stand at 0.35, past its 0.25 s; the
    // looped one has wrapped from 0.3 to 0.05.
    EXPECT_FALSE(audio.IsPlaying(once));
    EXPECT_TRUE(audio.IsPlaying(looped));
    EXPECT_NEAR(audio.Time(looped), 0.05, 1e-6);
    audio.Stop(looped);
    EXPECT_FALSE(audio.IsPlaying(looped));
}

TEST_F(NullAudio, MissingClipIsLoggedOnceAndPlaysNothing) {
    Log::Capture capture;
    AudioSourceId s = audio.CreateSource();
    EXPECT_EQ(audio.LoadClip("sound/none.ogg"), nullptr);
    // The second load fails as well but adds no line to the log.
    EXPECT_EQ(audio.LoadClip("sound/none.ogg"), nullptr);
    audio.Play(s, nullptr, 0, false);
    EXPECT_FALSE(audio.IsPlaying(s));
    int lines = 0;
    for (const std::string& line : capture.Lines()) {
        lines += line.find("sound/none.ogg") != std::string::npos;
    }
    EXPECT_EQ(lines, 1);
}

TEST(MixerAudio, PlaysOnTheDummyDeviceAndSharesDecodedClips) {
    // CTest sets SDL_AUDIODRIVER=dummy: a real mixer without a sound card.
    auto audio = CreateAudioBackend(false, [] { return 0.0; });
    // With the null backend in its place the rest would not test the mixer, so the test stops
    // here.
    ASSERT_EQ(audio->Name(), "sdl_mixer");
    auto a = audio->LoadClip(test::AUDIO_FIXTURES + "tone_0_5s.ogg");
    // The same pointer: a second load of the path returns the clip already held.
    EXPECT_EQ(audio->LoadClip(test::AUDIO_FIXTURES + "tone_0_5s.ogg"), a);
    AudioSourceId music = audio->CreateSource();
    AudioSourceId effects = audio->CreateSource();
    audio->Play(music, a, 0.2, true);
    audio->PlayOneShot(effects, audio->LoadClip(test::AUDIO_FIXTURES + "tone_0_25s.wav"), 1.0f);
    audio->PlayOneShot(effects, audio->LoadClip(test::AUDIO_FIXTURES + "tone_0_25s.wav"), 1.0f);
    EXPECT_TRUE(audio->IsPlaying(music));
    EXPECT_FALSE(audio->IsPlaying(effects)); // one-shots are not the source's clip
    EXPECT_GE(audio->Time(music), 0.2);
    audio->Stop(music);
    EXPECT_FALSE(audio->IsPlaying(music));
    audio->DestroySource(music);
    audio->DestroySource(effects);
}

TEST(MixerAudio, LongMusicIsStreamedNotDecodedWhole) {
    auto audio = CreateAudioBackend(false, [] { return 0.0; });
    ASSERT_EQ(audio->Name(), "sdl_mixer");
    auto piece = audio->LoadClip(std::string(VZ_BINARY_DIR) + "/assets/sound/bgm/bgm_01.ogg");
    ASSERT_TRUE(piece);
    ASSERT_GT(piece->Length(), 60.0);
    AudioSourceId main = audio->CreateSource();
    AudioSourceId sub = audio->CreateSource();
    audio->Play(main, piece, piece->Length() + 2.5, true); // wraps into the piece
    audio->Play(sub, piece, 0, true);                      // the same piece on both channels
    EXPECT_TRUE(audio->IsPlaying(main));
    EXPECT_TRUE(audio->IsPlaying(sub));
    // Starting 2.5 s past the end wraps to 2.5. The upper bound leaves 7.5 s for real time to pass
    // and still rules out a position near the end of a piece over 60 s long.
    EXPECT_GE(audio->Time(main), 2.5);
    EXPECT_LT(audio->Time(main), 10.0);
    // No decoded samples are counted, even while two sources play the piece.
    EXPECT_EQ(piece->MemoryBytes(), 0U);
    audio->Stop(main);
    EXPECT_FALSE(audio->IsPlaying(main));
    EXPECT_TRUE(audio->IsPlaying(sub));
    audio->DestroySource(sub);
    audio->DestroySource(main);
}

TEST(MixerAudio, HeadlessUsesTheNullBackend) {
    EXPECT_EQ(CreateAudioBackend(true, [] { return 0.0; })->Name(), "null");
}

} // namespace
} // namespace vz
