// The mixer's device opens on a worker thread: calls made before it has opened, a shutdown during the
// open and an open that fails. CTest sets SDL_AUDIODRIVER=dummy, a real device without a sound card.
#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/Log.h"

#include "AudioFixtures.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace vz {
namespace {

// Holds the open until Release; the backend's constructor takes Hold() as its first step on the worker.
class HeldOpen {
public:
    std::function<void()> Hold() {
        return [opened = released_] { opened.wait(); };
    }
    void Release() { release_.set_value(); }

private:
    std::promise<void> release_;
    std::shared_future<void> released_ = release_.get_future().share();
};

// Environment variables for one scope; the worker reads them, so they are put back only after the backend
// is gone.
class ScopedEnv {
public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            it->second ? ::setenv(it->first.c_str(), it->second->c_str(), 1) : ::unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

int ChannelsPlayingAt(int volume) {
    int count = 0;
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
        count += Mix_Playing(channel) && Mix_Volume(channel, -1) == volume;
    }
    return count;
}

TEST(MixerAudioOpening, CallsBeforeTheOpenDoNotWaitAndPlayWaitsForTheDevice) {
    HeldOpen held;
    MixerAudioBackend audio([] { return 0.0; }, held.Hold());
    // The open is held: any of these that waited for it would never return.
    AudioSourceId music = audio.CreateSource();
    AudioSourceId dropped = audio.CreateSource();
    audio.DestroySource(dropped);
    audio.SetVolume(music, 0.5f);
    audio.SetLoop(music, true);
    auto clip = audio.LoadClip(test::AUDIO_FIXTURES + "tone_0_5s.ogg");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->Length(), 0.5, 0.01);
    EXPECT_FALSE(audio.IsPlaying(music));
    EXPECT_EQ(audio.Time(music), 0);
    audio.Stop(music);
    audio.Update();
    EXPECT_EQ(audio.Name(), "sdl_mixer");

    std::thread releaser([&held] { held.Release(); });
    audio.Play(music, clip, 0.1, true);
    releaser.join();
    EXPECT_TRUE(audio.IsPlaying(music));
    EXPECT_GE(audio.Time(music), 0.1);
    EXPECT_EQ(ChannelsPlayingAt(MIX_MAX_VOLUME / 2), 1)
        << "the volume set before the open reaches the device";
    audio.DestroySource(music);
}

TEST(MixerAudioOpening, ShutDownDuringTheOpenClosesWhatItOpened) {
    HeldOpen held;
    std::thread releaser;
    {
        MixerAudioBackend audio([] { return 0.0; }, held.Hold());
        audio.CreateSource();
        releaser = std::thread([&held] { held.Release(); });
    } // waits for the open the releaser lets go
    releaser.join();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    MixerAudioBackend again([] { return 0.0; });
    EXPECT_TRUE(again.WaitForDevice()) << "the device was left open";
}

TEST(MixerAudioOpening, FailedOpenGoesOnSilentlyWithWhatWasHandedOut) {
    struct Case {
        const char* driver;
        const char* diskFile; // where the disk driver writes
        const char* reported;
    };
    // SDL fails to start its audio; SDL starts, but the device does not open.
    for (const Case& c : {Case{"no-such-driver", "", "no-such-driver"},
                          Case{"disk", "/nonexistent/folder/out.raw", "/nonexistent/folder/out.raw"}}) {
        SCOPED_TRACE(c.driver);
        Log::Capture capture;
        double now = 0;
        HeldOpen held;
        std::shared_ptr<AudioClip> clip;
        {
            ScopedEnv env;
            env.Set("SDL_AUDIODRIVER", c.driver);
            env.Set("SDL_DISKAUDIOFILE", c.diskFile);
            MixerAudioBackend audio([&now] { return now; }, held.Hold());
            AudioSourceId music = audio.CreateSource();
            audio.SetVolume(music, 0.5f);
            clip = audio.LoadClip(test::AUDIO_FIXTURES + "tone_0_25s.wav");
            ASSERT_TRUE(clip);
            held.Release();

            EXPECT_FALSE(audio.WaitForDevice());
            EXPECT_EQ(audio.Name(), "null");
            EXPECT_TRUE(capture.Contains({"No audio device", c.reported}));

            // As the null backend: a clip plays for its length by the engine's clock.
            AudioSourceId effects = audio.CreateSource();
            audio.Play(music, clip, 0.05, false);
            audio.PlayOneShot(effects, clip, 1.0f);
            EXPECT_TRUE(audio.IsPlaying(music));
            now = 0.1;
            EXPECT_NEAR(audio.Time(music), 0.15, 1e-9);
            now = 0.3;
            EXPECT_FALSE(audio.IsPlaying(music));
            audio.Play(music, clip, 0, true);
            now = 1.0;
            audio.Update();
            EXPECT_TRUE(audio.IsPlaying(music));
            audio.Stop(music);
            EXPECT_FALSE(audio.IsPlaying(music));
            audio.DestroySource(music);
            audio.DestroySource(effects);
        }
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the failed open is undone";
        EXPECT_EQ(clip->Path(), test::AUDIO_FIXTURES + "tone_0_25s.wav");
    }
}

} // namespace
} // namespace vz
