#pragma once
// The real title scene from the built assets, headless, with a fresh data folder and preference store
// per test.
#include "db/DbTestEnv.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "settings/SettingsComponents.h"
#include "shell/GameComponents.h"
#include "state/CurrentState.h"
#include "state/DBManager.h"
#include "state/DataManager.h"
#include "state/ReloadMenuFlag.h"
#include "support/BuiltGameFolders.h"
#include "title/StartManager.h"
#include "title/TitleComponents.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace titlescene {

using Status = StartManager::eUiStatus;
using Question = StartManager::eRevStatus;

class TitleSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents();
        RegisterSettingsComponents();
        RegisterTitleComponents();
        vz::Animator::Install(engine);
        vz::InputModule::Install(engine, false);
        engine.AddStage(vz::Stage::LateUpdate,
                        [] { vz::UiSystem::UpdateLayout(); }); // as the render stage does
        vz::Camera::SetScreenSize(1280, 720);
        vz::UiSystem::SetScreenSize(1280, 720);
        store = vz::test::UseBuiltAssetsAndFreshData(dir);
        isReloadMenu = false;
    }

    void TearDown() override {
        engine.world().Clear();
        vz::InputModule::Uninstall();
        vz::Input::Reset();
        vz::test::ReleaseBuiltAssets();
        isReloadMenu = false;
    }

    /// Loads "Start" and runs its first frame (the start sequence). The records are read when the
    /// persistent object wakes, so `prepare` changes them between the two.
    void StartTitle(const std::function<void()>& prepare = {}) {
        ASSERT_TRUE(engine.scenes().LoadScene("Start"));
        if (prepare) {
            prepare();
        }
        engine.Step(1.0 / 60);
        title = StartManager::Instance();
        ASSERT_NE(title, nullptr);
    }
    /// A scene load started by the title (new game, reload) has finished.
    void RunUntilScene(const std::string& name, double limit = 6.0) {
        for (double t = 0; t < limit && engine.scenes().ActiveSceneName() != name; t += 1.0 / 60) {
            engine.Step(1.0 / 60);
        }
        title = StartManager::Instance();
    }

    /// The title reloaded itself (a dialog's choice): the fade, then the new scene's start.
    void RunUntilReloaded() {
        Run(StartManager::SCENE_FADE_SECONDS + 0.5);
        title = StartManager::Instance();
        ASSERT_NE(title, nullptr);
    }
    void Run(double seconds) { engine.Run(seconds, 1.0 / 60); }
    void Key(const char* name) {
        engine.input().keys.push_back({name, true});
        engine.input().keys.push_back({name, false});
        engine.Step(1.0 / 60);
    }

    vz::GameObject* UnderMainUI(const std::string& path) const {
        return title->MainUI.Get() ? title->MainUI->FindChild(path) : nullptr;
    }
    std::string TextUnder(vz::GameObject* root, const std::string& path) const {
        vz::GameObject* o = root ? root->FindChild(path) : nullptr;
        vz::Text* t = o ? o->GetComponent<vz::Text>() : nullptr;
        return t ? t->text() : "<missing>";
    }
    bool Shown(const std::string& path) const {
        vz::GameObject* o = UnderMainUI(path);
        return o && o->activeInHierarchy();
    }

    /// Writes a used save slot whose play position is in section `section`.
    void WriteSlot(int id, int section, const std::string& caption) {
        DBManager().WriteSaveSlotData(id, 1, caption, "2026/12/24 9:05", section, 2, 4, 5, 110, 1, 0, 6, 0,
                                      0);
    }

    std::filesystem::path Db() const { return dir / "Virizavo.db"; }

    vz::test::TempDir dir;
    std::unique_ptr<vz::PreferenceStore> store;
    vz::Engine engine;
    StartManager* title = nullptr;
};

} // namespace titlescene
