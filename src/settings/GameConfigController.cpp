/*
 * Runs the display settings screen on a private copy of the configuration. EnterUI takes the copy
 * and fills the widgets, whose handlers then change only that copy. Switching the mode rebuilds
 * the resolution list, because the two modes use different codes for the same size. Confirming
 * hands the copy to GameConfigMgr, which stores and applies it, while closing leaves the manager
 * untouched. Leaving the screen does not destroy it, so a later Open can reuse the same instance.
 */
#include "settings/GameConfigController.h"

#include "audio/SoundManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "settings/GameConfigMgr.h"
#include "state/LanguageTexts.h"

namespace {
void ClickSound() {
    if (auto* sound = SoundManager::Instance()) {
        sound->ButtonSE(1);
    }
}
} // namespace

void GameConfigController::Awake() {
    if (instance_ && instance_ != this) {
        vz::Log::Warn("a second settings screen on {}; the newer one is used", gameObject().Path());
    }
    instance_ = this;
    if (!RootAnimator) {
        RootAnimator = gameObject().GetComponent<vz::Animator>(); // the screen's own, when not named
    }
}

void GameConfigController::Start() {
    // If EnterUI has already run, playing "Hide" here would hide a screen that was just opened.
    if (!isEntered) {
        if (vz::Animator* a = RootAnimator.Get()) {
            a->Play("Hide");
        }
    }
}

void GameConfigController::OnDestroy() {
    // An older screen destroyed after a newer one took over must not clear the newer one's
    // pointer.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

GameConfigController* GameConfigController::Open() {
    GameConfigController* screen = instance_;
    if (!screen) {
        vz::GameObject* made = vz::Resources::Instantiate(PREFAB);
        screen = made ? made->GetComponent<GameConfigController>() : nullptr;
        if (!screen) {
            vz::Log::Error("the settings screen '{}' could not be made", PREFAB);
            return nullptr;
        }
    }
    screen->EnterUI(GameConfigMgr::Instance().gameConfig);
    return screen;
}

void GameConfigController::EnterUI(const GameConfig& tConfig) {
    mGameConfig = tConfig.Clone();
    if (vz::Animator* a = RootAnimator.Get()) {
        a->Play("Hide");
        a->SetTrigger("SetEnter");
    }
    // After "Hide" has been applied, so that the screen takes presses from this frame on.
    if (vz::GameObject* root = Root.Get()) {
        root->SetActive(true);
    }
    RefreshResolutionUI();
    isEntered = true;
}

void GameConfigController::ExitUI() {
    // Cleared at once rather than after the exit animation, so a second press on confirm or close
    // does nothing.
    isEntered = false;
    if (vz::Animator* a = RootAnimator.Get()) {
        a->SetTrigger("SetExit");
    }
}

vz::Display::Size GameConfigController::GetScreenMaxRes() {
    // Relies on the mode list being non-empty and ending with its largest mode.
    return vz::Display::Modes().back();
}

ResolutionList GameConfigController::BuildResolutionList(vz::Display::Size max, const GameConfig& config) {
    ResolutionList list;
    list.labels.push_back(LanguageTexts::AutoFit());
    list.resIdDictionary[-1] = E_FULLSCREEN_HIGHEST;
    int key = 0;
    for (const ResolutionEntry& e : RESOLUTIONS) {
        if (e.width <= max.width && e.height <= max.height) {
            list.labels.push_back(e.label);
            // Keys count only the sizes that fit, so a key stays equal to the list position minus
            // 1: with three fitting sizes, positions 1 to 3 have keys 0 to 2.
            list.resIdDictionary[key++] = config.FullScreen ? e.fullScreen : e.windowed;
        }
    }
    const int stored = config.FullScreen ? config.FullScreenResolution : config.WindowScreenResolution;
    for (const auto& [k, code] : list.resIdDictionary) {
        // A stored code whose size was left out matches nothing, and `selected` stays 0, the
        // automatic entry.
        if (code == stored) {
            list.selected = k + 1;
            break;
        }
    }
    return list;
}

void GameConfigController::RefreshResolutionUI() {
    const vz::Display::Size max = GetScreenMaxRes();
    if (vz::Toggle* toggle = TglFullScreen.Get()) {
        // The old handler goes before the value is set and the new one comes after, so filling the
        // widget cannot call back into this screen. The dropdown below follows the same order.
        toggle->onValueChanged.clear();
        toggle->SetIsOn(mGameConfig.FullScreen, false);
        toggle->onValueChanged.push_back([this](bool on) { OnFullScreenToggleChanged(on); });
    }
    ResolutionList list = BuildResolutionList(max, mGameConfig);
    // Must change together with the dropdown's options, since OnResolutionChanged turns a list
    // position into a code through this map.
    resIdDictionary = list.resIdDictionary;
    if (vz::Dropdown* drop = DrpResolution.Get()) {
        drop->onValueChanged.clear();
        drop->options = list.labels;
        drop->SetValue(list.selected, false);
        drop->RefreshShownValue();
        drop->onValueChanged.push_back([this](int position) { OnResolutionChanged(position); });
    }
    if (vz::Button* confirm = BtnConfirm.Get()) {
        // This method runs again on each mode switch; without the clear, handlers would pile up
        // and one press would play several click sounds.
        confirm->onClick.clear();
        confirm->AddListener([this] {
            ClickSound();
            OnBtnConfirm();
        });
    }
    if (vz::Button* close = BtnClose.Get()) {
        close->onClick.clear();
        close->AddListener([this] {
            ClickSound();
            OnBtnClose();
        });
    }
}

void GameConfigController::OnFullScreenToggleChanged(bool arg0) {
    mGameConfig.FullScreen = arg0;
    RefreshResolutionUI();
}

void GameConfigController::OnResolutionChanged(int arg0) {
    // Brings the list into line when the call did not come from the dropdown itself.
    if (vz::Dropdown* drop = DrpResolution.Get(); drop && drop->value() != arg0) {
        drop->SetValue(arg0, false);
    }
    // Position 0 looks up key −1, the automatic code, and position 3 looks up key 2. An unknown
    // position changes nothing; otherwise only the current mode's code is replaced.
    auto it = resIdDictionary.find(arg0 - 1);
    if (it == resIdDictionary.end()) {
        return;
    }
    (mGameConfig.FullScreen ? mGameConfig.FullScreenResolution : mGameConfig.WindowScreenResolution) =
        it->second;
}

void GameConfigController::OnBtnConfirm() {
    if (!isEntered) {
        return;
    }
    GameConfigMgr& mgr = GameConfigMgr::Instance();
    // A window confirmed here takes the size the list shows; a dragged one waits out full screen.
    if (!mGameConfig.FullScreen) {
        mGameConfig.ForgetDraggedSize();
    }
    // The copy must reach the manager first, because SaveConfig and ApplyConfig both read its
    // `gameConfig`. A failed write does not stop the choice from being applied.
    mgr.gameConfig = mGameConfig.Clone();
    mgr.SaveConfig();
    mgr.ApplyConfig();
    ExitUI();
}

void GameConfigController::OnBtnClose() {
    if (!isEntered) {
        return;
    }
    ExitUI();
}

void GameConfigButton::Start() {
    if (vz::Button* b = button.Get()) {
        // Pressing this while the screen is open enters it again from the manager's configuration,
        // dropping unconfirmed edits.
        b->AddListener([] {
            ClickSound();
            GameConfigController::Open();
        });
    }
}
