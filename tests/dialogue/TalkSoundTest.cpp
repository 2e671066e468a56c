/*
 * Checks how often touching through a talk plays the touch sound. The fixture builds a temporary
 * asset folder, a sound manager and the talk window, then each talk is advanced by alternating
 * engine time with touches. The backend records the calls made to it, and the test counts the
 * matching one-shots. That count runs on across the talks of a test, so each expectation is a
 * running total.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/SoundManager.h"
#include "dialogue/DialogueComponents.h"
#include "dialogue/TalkManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UiComponents.h"
#include "settings/SettingsComponents.h"
#include "support/TempDir.h"

namespace {

// The talk window beside a silent sound manager whose touch sound is a stub file.
class TalkSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path assets = VZ_SOURCE_DIR "/assets";
        for (const char* folder : {"Prefabs", "animations"}) {
            std::filesystem::copy(assets / folder, dir / folder, std::filesystem::copy_options::recursive);
        }
        dir.Write("sound/menu/talk.wav", "x");
        // The backend is a member of the fixture, so TearDown has to unset this pointer before the
        // fixture is destroyed.
        vz::Audio::SetBackend(&backend);
        vz::Resources::SetRoot(dir.path());
        vz::RegisterUiComponents();
        vz::RegisterAnimComponents();
        RegisterDialogueComponents();
        RegisterSettingsComponents(); // the talk boxes fit themselves to the screen

        vz::GameObject* o = vz::GameObject::Create("SoundManager");
        o->AddComponent<vz::AudioSource>()->playOnAwake = false;
        vz::GameObject::Create("subAudio", o)->AddComponent<vz::AudioSource>()->playOnAwake = false;
        vz::GameObject::Create("SEAudio", o)->AddComponent<vz::AudioSource>()->playOnAwake = false;
        o->AddComponent<SoundManager>()->MenuSE = {"sound/menu/talk"};
        vz::GameObject* window = vz::Resources::Instantiate("Prefabs/UI/TalkWindow");
        // A fatal failure here leaves SetUp before the null window is dereferenced, and gtest then
        // skips the test body.
        ASSERT_NE(window, nullptr);
        talk = window->GetComponent<TalkManager>();
    }
    void TearDown() override {
        vz::Audio::SetBackend(nullptr);
        vz::Resources::SetRoot("assets");
    }
    int TouchSounds() const {
        int n = 0;
        for (const auto& c : backend.Calls()) {
            // The comparison adds 1 or 0, so other operations and one-shots of other clips leave
            // the count unchanged.
            n += c.op == vz::NullAudioBackend::Op::PlayOneShot && c.clip.find("talk") != std::string::npos;
        }
        return n;
    }
    /// Touches through a whole talk of one-character pages, each once it is complete.
    void TouchThrough(int pages) {
        for (int i = 0; i < pages; ++i) {
            engine.Run(0.2);
            talk->NextTextForTouchPanel();
        }
    }

    vz::test::TempDir dir;
    vz::Engine engine;
    // The lambda reads the engine's clock through this; declared after engine, the backend is
    // destroyed before it.
    vz::NullAudioBackend backend{[this] { return engine.clock().Time(); }};
    TalkManager* talk = nullptr;
};

TEST_F(TalkSoundTest, OnlyTheFirstAdvancingTouchOfATalkPlaysTheTouchSound) {
    talk->StartTalk({"一", "二", "三"}, "ミナ", "", "", 1, 0, 0.0f, false, true);
    TouchThrough(3);
    EXPECT_EQ(TouchSounds(), 1);
    // Three pages take three touches: the last one closes the talk instead of showing another
    // page.
    EXPECT_EQ(talk->state, TalkManager::eStatus::Idle);

    talk->StartTalk({"四"}, "ミナ", "", "", 1, 0, 0.0f, false, true);
    TouchThrough(1);
    // One from the first talk plus one from this talk makes 2.
    EXPECT_EQ(TouchSounds(), 2);

    // A command with a seventh field stays silent.
    talk->StartTalk({"五", "六"}, "ミナ", "", "", 1, 0, 0.0f, false, false);
    TouchThrough(2);
    // Still 2: neither touch of the silent talk added a sound.
    EXPECT_EQ(TouchSounds(), 2);
}

} // namespace
