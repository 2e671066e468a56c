/*
 * Follows AudioSource from its setters, a coroutine or scene data down to the calls that reach the
 * backend. The tests read the null backend's log, whose times come from the same engine clock that
 * drives the coroutines. Clip names carry no extension and are resolved under the fixtures folder,
 * which SetUp makes the resource root.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(std::string(VZ_SOURCE_DIR) + "/tests/engine/audio/fixtures");
        Audio::SetBackend(&audio);
    }
    void TearDown() override { Audio::SetBackend(nullptr); }

    Engine engine;
    NullAudioBackend audio{[this] { return engine.clock().Time(); }};
};

Task PlayAfterWait(AudioSource* music) {
    co_await WaitForSeconds{1.0};
    music->SetClip("tone_0_5s");
    // Set before Play, which starts from this position and logs it as startSeconds.
    music->SetTime(0.2);
    music->Play();
}

TEST_F(AudioSourceTest, MusicStartsExactlyWhenTheWaitEnds) {
    GameObject* manager = GameObject::Create("SoundManager");
    auto* music = manager->AddComponent<AudioSource>();
    music->SetLoop(true);
    double resumedAt = -1;
    // The lambda takes parameters instead of captures: its closure dies at the end of this
    // statement, while the coroutine frame keeps the parameters until it resumes. The two
    // references stay valid because their targets outlive the run.
    manager->StartCoroutine([](AudioSource* m, double& at, Engine& e) -> Task {
        co_await PlayAfterWait(m);
        at = e.clock().Time();
    }(music, resumedAt, engine));
    engine.Run(1.5);

    const NullAudioBackend::Call* play = nullptr;
    for (const auto& call : audio.Calls()) {
        if (call.op == NullAudioBackend::Op::Play) {
            play = &call;
        }
    }
    ASSERT_TRUE(play);
    EXPECT_EQ(play->time, resumedAt); // the same frame the wait ended in
    EXPECT_GE(play->time, 1.0);
    // The wait can end only on a frame, so Play may come up to one step of 1/60 s late; 1e-9
    // absorbs rounding.
    EXPECT_LT(play->time, 1.0 + 1.0 / 60 + 1e-9);
    EXPECT_EQ(play->clip, Resources::Root().generic_string() + "/tone_0_5s.ogg");
    EXPECT_DOUBLE_EQ(play->startSeconds, 0.2);
    EXPECT_TRUE(play->loop);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioSourceTest, SceneFieldsPlayOnAwakeAndStopWhenTheObjectDies) {
    RegisterAudioComponents();
    auto doc = nlohmann::json::parse(R"({"objects": [{"name": "Jukebox", "components": [
        {"type": "AudioSource", "clip": "tone_0_25s", "volume": 0.4, "loop": false,
         "playOnAwake": true}]}]})");
    ASSERT_TRUE(SceneLoader(engine.world()).PopulateScene(doc, "s.json", engine.world().ActiveScene()));
    auto* source = GameObject::Find("Jukebox")->GetComponent<AudioSource>();
    ASSERT_TRUE(source->clip());
    EXPECT_FLOAT_EQ(source->volume(), 0.4f);
    EXPECT_TRUE(source->isPlaying());
    source->PlayOneShot(source->clip(), 0.5f);
    // Source volume 0.4 times scale 0.5.
    EXPECT_FLOAT_EQ(audio.Calls().back().volume, 0.2f);
    engine.Run(0.3);
    EXPECT_FALSE(source->isPlaying()); // 0.25 s clip, not looping

    // Played again because the clip has ended: destroying the object needs a running source to
    // stop.
    source->Play();
    GameObject::Destroy(&source->gameObject());
    engine.Step(1.0 / 60);
    EXPECT_EQ(audio.Calls().back().op, NullAudioBackend::Op::Stop);
}

// The player's volume of a group scales what reaches the output; the source's own volume stays.
TEST_F(AudioSourceTest, GroupVolumeScalesTheOutputNotTheSourcesVolume) {
    GameObject* o = GameObject::Create("Music");
    auto* music = o->AddComponent<AudioSource>();
    auto* effect = o->AddComponent<AudioSource>();
    music->SetGroup(AudioGroup::Music);
    music->SetVolume(0.8f);
    effect->SetVolume(0.6f);
    // Reads the newest call of whatever kind, so each check sets a volume right before it.
    auto lastVolume = [this] { return audio.Calls().back().volume; };
    Audio::SetGroupVolume(AudioGroup::Music, 0.5f);
    EXPECT_FLOAT_EQ(music->volume(), 0.8f);
    music->SetVolume(0.8f);
    // 0.8 from the source times 0.5 from its group.
    EXPECT_FLOAT_EQ(lastVolume(), 0.4f);
    effect->SetVolume(0.6f);
    EXPECT_FLOAT_EQ(lastVolume(), 0.6f); // the effects' group is untouched
    // The group volume is static and could otherwise carry over into later tests.
    Audio::SetGroupVolume(AudioGroup::Music, 1.0f);
    music->SetVolume(0.8f);
    EXPECT_FLOAT_EQ(lastVolume(), 0.8f);
}

} // namespace
} // namespace vz
