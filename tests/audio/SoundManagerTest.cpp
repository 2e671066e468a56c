/*
 * Drives SoundManager through a real engine clock and a null audio backend that records each call
 * with its game time, so cross-fades, stops and effects are checked without a sound device. The
 * fixture writes stub clip files, builds the object with its two child sources and fills the clip
 * lists; the tests then start or stop sounds, advance the engine and read source volumes, the
 * backend's call list and the recorded music number. That number sits in the static
 * DataManager::LoadData, which SetUp therefore resets. A separate test checks the music tables row
 * by row.
 */
#include <gtest/gtest.h>

#include "audio/MusicTable.h"
#include "audio/SoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "state/DataManager.h"
#include "support/TempDir.h"
#include <set>

using namespace vz;
using Op = NullAudioBackend::Op;

namespace {
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Audio::SetBackend(&backend);
        Resources::SetRoot(dir.path());
        // The null backend only needs the files to exist; a clip of unknown length plays until stopped.
        for (int i = 0; i <= 42; ++i) {
            dir.Write("sound/bgm/bgm_" + std::to_string(i) + ".wav", "x");
        }
        for (const char* f :
             {"sound/se/a.wav", "sound/se/b.wav", "sound/menu/talk.wav", "sound/menu/click.wav"}) {
            dir.Write(f, "x");
        }
        // LoadData is static and outlives a test; without this reset, LastMusic from an earlier
        // test would leak into the checks here.
        DataManager::LoadData = SaveData{};
        GameObject* o = GameObject::Create("SoundManager");
        o->AddComponent<AudioSource>()->playOnAwake = false;
        GameObject::Create("subAudio", o)->AddComponent<AudioSource>()->playOnAwake = false;
        GameObject::Create("SEAudio", o)->AddComponent<AudioSource>()->playOnAwake = false;
        sound = o->AddComponent<SoundManager>();
        // List index and file number agree, so StartBGM(5, ...) must play the clip whose path
        // contains bgm_5.
        for (int i = 0; i <= 42; ++i) {
            sound->BGM.push_back("sound/bgm/bgm_" + std::to_string(i));
        }
        // Two entries in each list make 0 and 1 the valid numbers, and 99 far out of range.
        sound->SE = {"sound/se/a", "sound/se/b"};
        sound->MenuSE = {"sound/menu/talk", "sound/menu/click"};
    }
    void TearDown() override {
        // Audio holds only a pointer to the fixture's member, so it must be detached before the
        // fixture and its backend are destroyed.
        Audio::SetBackend(nullptr);
        Resources::SetRoot("assets");
    }

    test::TempDir dir;
    Engine engine;
    // Reads the engine's clock at each call, which gives the recorded calls game time rather than
    // real time. It needs the engine, so it is declared after it and destroyed before it.
    NullAudioBackend backend{[this] { return engine.clock().Time(); }};
    SoundManager* sound = nullptr;
};
} // namespace

TEST_F(SoundManagerTest, StartWhileSilentPlaysAtOnceAndRecordsTheMusic) {
    sound->StartBGM(5, 0, false);
    EXPECT_TRUE(sound->playBGM);
    EXPECT_EQ(DataManager::LoadData.LastMusic, 5);
    EXPECT_TRUE(sound->channel1->isPlaying());
    EXPECT_NE(sound->channel1->clip()->Path().find("bgm_5"), std::string::npos);
    EXPECT_FLOAT_EQ(sound->channel1->volume(), 1.0f);

    sound->StartBGM(3, 0, true);
    EXPECT_EQ(DataManager::LoadData.LastMusic, 5) << "withoutPlaying keeps the recorded music";
}

TEST_F(SoundManagerTest, StartWhilePlayingFadesTheOldOutThenStartsTheNewExactlyAfterOneSecond) {
    sound->StartBGM(5, 0, false);
    // channel1 names the source of the current piece and moves to the other one on a cross-fade,
    // so the old source has to be kept before the next StartBGM.
    AudioSource* first = sound->channel1;
    engine.Run(0.5);
    const double crossAt = engine.clock().Time();
    sound->StartBGM(6, 0, false);
    AudioSource* second = sound->channel1;
    EXPECT_NE(first, second);
    EXPECT_EQ(sound->usingCom, SoundManager::eUsingCom::sub);
    EXPECT_FALSE(second->isPlaying());
    // Halfway through the one-second fade the old volume should be near 0.5; 0.6 leaves room for
    // frame steps.
    engine.Run(0.5);
    EXPECT_LT(first->volume(), 0.6f);
    EXPECT_FALSE(second->isPlaying()) << "the new piece waits for the old one to fade out";
    engine.Run(0.55);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_FLOAT_EQ(first->volume(), 1.0f) << "a faded-out source gets its volume back";
    EXPECT_TRUE(second->isPlaying());
    double startedAt = -1;
    for (const auto& c : backend.Calls()) {
        if (c.op == Op::Play && c.clip.find("bgm_6") != std::string::npos) {
            startedAt = c.time;
        }
    }
    // The new piece may start up to one 1/60 s frame late, since fades advance by frames, but the
    // next check forbids any start before the full second.
    EXPECT_NEAR(startedAt - crossAt, 1.0, 1.0 / 60 + 1e-9);
    EXPECT_GE(startedAt - crossAt, 1.0 - 1e-9);
    EXPECT_EQ(DataManager::LoadData.LastMusic, 6);
}

TEST_F(SoundManagerTest, StopsWithAndWithoutFadeAndWhileSilent) {
    // Stopping with nothing playing still clears the recorded music to -1, whereas the stop below,
    // with true as its second argument, keeps 7.
    sound->StopBGM(0, false);
    EXPECT_EQ(DataManager::LoadData.LastMusic, -1);
    EXPECT_FALSE(sound->playBGM);

    sound->StartBGM(7, 0, false);
    AudioSource* playing = sound->channel1;
    sound->StopBGM(1.0f, true);
    EXPECT_FALSE(sound->playBGM);
    EXPECT_EQ(DataManager::LoadData.LastMusic, 7) << "a resume will restart this piece";
    EXPECT_TRUE(playing->isPlaying());
    // Slightly longer than the one-second fade, so the source has passed its end and stopped.
    engine.Run(1.1);
    EXPECT_FALSE(playing->isPlaying());

    sound->StartBGM(8, 0, false);
    sound->StopBGM(0, false);
    EXPECT_FALSE(sound->channel1->isPlaying());
}

TEST_F(SoundManagerTest, VolumeSettingsAndFades) {
    sound->StartBGM(5, 0, false);
    sound->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(sound->audioSource->volume(), 0.5f);
    EXPECT_FLOAT_EQ(sound->subAudioSource->volume(), 0.5f);
    AudioSource* old = sound->channel1;
    sound->StartBGM(6, 0, false);
    // One frame of a one-second fade from 0.5 leaves about 0.5 * 59/60 = 0.49. A fade that wrongly
    // began at 1.0 would give about 0.98 and fail the upper bound.
    engine.Step(1.0 / 60);
    EXPECT_LT(old->volume(), 0.5f);
    EXPECT_GT(old->volume(), 0.45f) << "the fade starts from the game volume";
    engine.Run(1.1);
    // The released source goes back to full volume, not to the game volume of 0.5.
    EXPECT_FLOAT_EQ(old->volume(), 1.0f);

    sound->SetVolume(1.0f);
    sound->FadeVolume(0.2f, 2.0f, -1);
    EXPECT_FLOAT_EQ(sound->gameVolume, 0.2f) << "the game volume changes at the start";
    engine.Run(1.0);
    // Halfway from 1.0 to 0.2 is 0.6; gameVolume already holds the target while the source is
    // still on its way.
    EXPECT_NEAR(sound->channel1->volume(), 0.6f, 0.02f);
    engine.Run(1.1);
    EXPECT_FLOAT_EQ(sound->channel1->volume(), 0.2f);
}

TEST_F(SoundManagerTest, EffectsOverlapOnTheEffectSourceAndUnknownNumbersAreIgnored) {
    sound->Soundeffect(0);
    sound->Soundeffect(1);
    sound->ButtonSE(1);
    sound->Soundeffect(99);
    sound->gameObject().StartCoroutine(sound->SoundeffectCoroutine(1, 0.5f));
    engine.Run(0.6);
    int oneShots = 0;
    for (const auto& c : backend.Calls()) {
        oneShots += c.op == Op::PlayOneShot ? 1 : 0;
    }
    // Two direct effects, one menu sound and the delayed effect make four; the 0.6 s run is long
    // enough for the 0.5 s delay to end.
    EXPECT_EQ(oneShots, 4);
    // The dump lists what sounded, with the game time: the unknown 99 never did.
    const auto& effects = sound->EffectsPlayed();
    // Menu sounds are kept in a list of their own, so only three effects count here. The assertion
    // stops the test before the loop could index past the end.
    ASSERT_EQ(effects.size(), 3u);
    for (const auto& [i, number, after] : {std::tuple{0u, 0, 0.0}, {1u, 1, 0.0}, {2u, 1, 0.5}}) {
        EXPECT_EQ(effects[i].number, number) << i;
        EXPECT_NEAR(effects[i].time - effects[0].time, after, 1e-6) << i;
    }
    ASSERT_EQ(sound->MenuSoundsPlayed().size(), 1u);
    EXPECT_EQ(sound->MenuSoundsPlayed()[0].number, 1);
}

TEST(MusicTable, AmbientRowsAndLicenceIndicesFollowTheMusicNumbers) {
    const std::set<int> licenceOne = {4,  5,  6,  8,  9,  14, 15, 16, 18, 20, 22,
                                      23, 24, 25, 30, 31, 32, 34, 35, 37, 40, 42};
    for (int row = 0; row < ConstUtil::BGM::COUNT; ++row) {
        // Rows count from 0 and music numbers from 1, so the ambient pieces 27 and 29 are rows 26
        // and 28.
        const int number = row + 1;
        EXPECT_EQ(ConstUtil::BGM::BGM_LICENSE_INT[row], licenceOne.contains(number) ? 1 : 0) << number;
        const bool ambient = number == 27 || number == 29;
        EXPECT_EQ(ConstUtil::BGM::BGM_TITLE[row] == "環境音", ambient) << number;
        EXPECT_EQ(ConstUtil::BGM::BGM_ARTIST[row] == "環境音", ambient) << number;
        EXPECT_FALSE(ConstUtil::BGM::BGM_TITLE[row].empty());
    }
    // Licence index 1 is used by the rows above, so its text must exist.
    EXPECT_FALSE(ConstUtil::BGM::BGM_LICENSE_STRING[1].empty());
}
