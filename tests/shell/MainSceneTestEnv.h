#pragma once
// The real main scene from the built assets, headless, with a fresh data folder and preference store
// per test. An event stand-in can take the event engine's place for the menu's rules.
#include "audio/SoundManager.h"
#include "db/DbTestEnv.h"
#include "dialogue/DialogueComponents.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "events/EventComponents.h"
#include "events/EventManager.h"
#include "events/PresentationCommands.h"
#include "map/MapComponents.h"
#include "objects/ObjectComponents.h"
#include "settings/SettingsComponents.h"
#include "shell/GameComponents.h"
#include "shell/GameEvents.h"
#include "shell/ShellComponents.h"
#include "shell/UtilManager.h"
#include "state/CurrentState.h"
#include "state/DataManager.h"
#include "support/BuiltGameFolders.h"
#include "title/TitleComponents.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mainscene {

/// Records what the menu asks of the event engine; an event "runs" while `running` is set.
class FakeEvents : public IGameEvents {
public:
    bool running = false;
    int elevator = 0;
    std::vector<std::string> calls;

    bool IsEventRunning() const override { return running; }
    int ElevatorState() const override { return elevator; }
    void SetElevatorState(int state) override { elevator = state; }
    void InitializeEventManager() override {}
    void InstallSection(bool) override {}
    vz::Task OnGameStartFadein() override { co_return; }
    void ExecuteNewEventNode(int key) override { calls.push_back("Execute " + std::to_string(key)); }
    void MapMove(int entranceId) override { calls.push_back("MapMove " + std::to_string(entranceId)); }
    void AdditionalRunEventNode() override { calls.push_back("AdditionalRunEventNode"); }
    void HideChapterLogo() override { calls.push_back("HideChapterLogo"); }
};

class MainSceneTest : public ::testing::Test {
public:
    static vz::Animator* AnimatorAt(const char* path) {
        vz::GameObject* o = vz::GameObject::Find(path);
        return o ? o->GetComponent<vz::Animator>() : nullptr;
    }

protected:
    void SetUp() override {
        RegisterGameComponents();
        RegisterSettingsComponents(); // the menu's texts and its settings button
        RegisterTitleComponents();    // the returns to the title load the real title scene
        vz::Animator::Install(engine);
        vz::Camera::SetScreenSize(1280, 720);

        store = vz::test::UseBuiltAssetsAndFreshData(dir);
    }

    void TearDown() override {
        IGameEvents::SetCurrent(nullptr);
        engine.world().Clear();
        vz::test::ReleaseBuiltAssets();
    }

    /// Loads "Main" and runs its first frame (the start-up). The records are read when the persistent
    /// object wakes, so `prepare` sets the play state between the two.
    void StartMain(const std::function<void()>& prepare = {}) {
        ASSERT_TRUE(engine.scenes().LoadScene("Main"));
        if (prepare) {
            prepare();
        }
        engine.Step(1.0 / 60);
        util = UtilManager::Instance();
        ASSERT_NE(util, nullptr);
    }
    /// As StartMain, with the stand-in in the event engine's place.
    void StartMainWithFakeEvents(const std::function<void()>& prepare = {}) {
        IGameEvents::SetCurrent(&events);
        StartMain(prepare);
    }

    void Run(double seconds) { engine.Run(seconds, 1.0 / 60); }
    /// Runs one title call ("mode[:text]") as an event of its own, as the story's rows do.
    static void RunTitleCall(const std::string& command) {
        EventManager* events = EventManager::Instance();
        ASSERT_NE(events, nullptr);
        constexpr int KEY = 4244;
        events->CreateEventNodeClass(KEY, 1);
        AddTitleCallEvent(*events, KEY, 0, command);
        events->ExecuteNewEventNode(KEY);
    }

    std::filesystem::path Db() const { return dir / "Virizavo.db"; }
    static vz::Text* TextAt(const std::string& path) {
        vz::GameObject* o = vz::GameObject::Find(path);
        return o ? o->GetComponent<vz::Text>() : nullptr;
    }
    /// The scene's slot label ("Title" or "Date"); the panel may be hidden.
    static std::string SlotLabel(int i, const std::string& which) {
        vz::GameObject* slots = vz::GameObject::Find("MenuCanvas/UIOpenPanel");
        vz::GameObject* o =
            slots ? slots->FindChild("SlotPanel/Slots/Slot" + std::to_string(i) + "/Content/" + which)
                  : nullptr;
        vz::Text* t = o ? o->GetComponent<vz::Text>() : nullptr;
        return t ? t->text() : "<missing>";
    }

    /// Menu → save panel (or load panel), each step waited out.
    void OpenPanel(bool save) {
        util->PushOpenUI();
        Run(0.5);
        save ? util->PushOpenSavePanelUI() : util->PushOpenLoadPanelUI();
        Run(0.5);
    }
    /// Slot i, then OK.
    void ConfirmSlot(int i) {
        util->PushCheckUI(i);
        Run(0.3);
        util->PushOKButton();
    }

    vz::test::TempDir dir;
    std::unique_ptr<vz::PreferenceStore> store;
    vz::Engine engine;
    FakeEvents events;
    UtilManager* util = nullptr;
};

} // namespace mainscene
