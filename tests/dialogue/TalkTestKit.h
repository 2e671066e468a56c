/*
 * Gives each test its own engine and talk window: the constructor registers the component types,
 * points the resource root at the source assets and instantiates the prefab. Start then hands over
 * the pages, Frame moves time on, and Shown, Active and continued tell what came of it.
 */
#pragma once
// The talk window built from its real prefab, with helpers to start talks and step frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/DialogueComponents.h"
#include "dialogue/TalkManager.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "settings/SettingsComponents.h"
#include "state/DataManager.h"

namespace talktest {

class TalkFixture : public ::testing::Test {
protected:
    TalkFixture() {
        vz::RegisterUiComponents();
        vz::RegisterAnimComponents();
        RegisterDialogueComponents();
        RegisterSettingsComponents(); // the credits' Chinese texts
        vz::Resources::SetRoot(VZ_SOURCE_DIR "/assets");
        vz::UiSystem::SetScreenSize(1280, 720);
        // Static state, reset so that nothing set by an earlier test carries over.
        DataManager::LoadDataOnDLC = SaveDataOnDLC{};
        window = vz::Resources::Instantiate("Prefabs/UI/TalkWindow");
        // A constructor cannot use the ASSERT macros, so a failed load leaves talk null here and
        // SetUp reports it.
        talk = window ? window->GetComponent<TalkManager>() : nullptr;
    }
    ~TalkFixture() override { vz::Resources::SetRoot("assets"); }

    void SetUp() override { ASSERT_NE(talk, nullptr) << "the talk window prefab did not load"; }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine.Step(1.0 / 60.0);
        }
    }
    /// Starts a talk whose continuation counts how often it ran.
    void Start(std::vector<std::string> pages, int panel = 1, float speed = 0.05f, bool notRemove = false,
               int font = 0) {
        // The callback adds to continued, which Start does not reset, so several talks in one test
        // add up.
        talk->StartTalk(pages, "ミナ", "「", "」", panel, font, speed, notRemove, true,
                        [this] { ++continued; });
    }
    std::string Shown() const {
        const vz::Text* t = talk->subtitleText.Get();
        return t ? t->text() : "<no text widget>";
    }
    vz::GameObject* Child(const std::string& path) const { return window->FindChild(path); }
    // A missing child counts as inactive, so a mistyped path also passes a check for false.
    bool Active(const std::string& path) const {
        const vz::GameObject* o = Child(path);
        return o && o->activeSelf();
    }

    vz::Engine engine;
    vz::GameObject* window = nullptr;
    TalkManager* talk = nullptr;
    int continued = 0;
};

} // namespace talktest
