// The in-game menu: the menu button, the slide-in panel, and the save and load panels with their
// switches. Every change runs through Running for its animation's length; presses then are dropped.
#include "shell/UtilManager.h"

#include "dialogue/TalkManager.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "objects/MapObject.h"
#include "shell/GameEvents.h"
#include "state/CurrentState.h"

void UtilManager::BindButtons() {
    // A button that the scene does not provide is skipped, and the others are still bound.
    auto bind = [](vz::WeakRef<vz::Button>& button, std::function<void()> handler) {
        if (auto* b = button.Get()) {
            b->AddListener(std::move(handler));
        }
    };
    bind(menuButton, [this] { PushOpenUI(); });
    bind(saveButton, [this] { PushOpenSavePanelUI(); });
    bind(loadButton, [this] { PushOpenLoadPanelUI(); });
    // -1 selects the quit question; it cannot clash with a slot, since slot indexes start at 0.
    bind(titleButton, [this] { PushCheckUI(-1); });
    for (size_t i = 0; i < slotButtons.size(); ++i) {
        // The index is captured by value, so each button keeps its own: the fourth slot button
        // sends 3.
        bind(slotButtons[i], [this, i] { PushCheckUI(static_cast<int>(i)); });
    }
    bind(okButton, [this] { PushOKButton(); });
    // The 0 is not a slot here: an open dialog is closed without looking at the number.
    bind(cancelButton, [this] { PushCheckUI(0); });
    bind(finishTitleCallButton, [this] { FinishTitleCallSaveMethod(); });
    for (size_t i = 0; i < floorButtons.size(); ++i) {
        bind(floorButtons[i], [this, i] { PushSelectFloorPanel(static_cast<int>(i)); });
    }
    bind(transparentButton, [this] { PushTransparentButton(); });
    bind(shareGameButton, [this] { PushShareGameButton(); });
}

// Outside an event the press opens or closes the menu. During an event it goes to the check dialog
// with the quit question if CurrentState::SS is set, and otherwise does nothing, not even a sound.
void UtilManager::PushOpenUI() {
    if (UiStatus == eUiStatus::Running) {
        return;
    }
    const bool eventRunning = IGameEvents::Current().IsEventRunning();
    if (eventRunning && CurrentState::SS) {
        ButtonSE(1);
        // Started without the tests in PushCheckUI; the coroutine itself still ignores the call
        // while CheckStatus is Running.
        StartCoroutine(PushCheckUICoroutine(-1), "PushCheckUICoroutine");
    } else if (!eventRunning) {
        ButtonSE(2);
        StartCoroutine(PushOpenUICoroutine(), "PushOpenUICoroutine");
    }
}

// Opens the menu from Close and closes it from the slide, save or load panel alike. The player is
// stopped as soon as opening begins and freed as soon as closing begins, while UiStatus reaches
// its final value only after the animation.
vz::Task UtilManager::PushOpenUICoroutine() {
    TalkManager* talk = TalkManager::Instance();
    if (UiStatus == eUiStatus::Close) {
        UiStatus = eUiStatus::Running;
        SetPlayerCanMove(false);
        SetShown(BackColorImage_UIOpenPanel, true);
        SetBool(UIOpenPanel, "openMenu", true);
        if (talk) {
            SetShown(talk->textWindowCanvas, true);
            SetBacklogButtonShown(true);
        }
        co_await vz::WaitForSeconds{PANEL_SECONDS};
        UiStatus = eUiStatus::OpenSlidePanel;
    } else if (UiStatus != eUiStatus::Running) {
        // Read before UiStatus is overwritten with Running, since the panel flags need resetting
        // only when a panel was open.
        const bool fromPanel = UiStatus == eUiStatus::OpenSavePanel || UiStatus == eUiStatus::OpenLoadPanel;
        UiStatus = eUiStatus::Running;
        SetPlayerCanMove(true);
        if (fromPanel) {
            SetBool(UIOpenPanel, "openSavePanel", false);
            SetBool(UIOpenPanel, "openLoadPanel", false);
        }
        SetBool(UIOpenPanel, "openMenu", false);
        if (talk) {
            if (auto* button = talk->ViewBackLogButton.Get()) {
                if (auto* animator = button->GetComponent<vz::Animator>()) {
                    animator->SetBool("FadeIn", false);
                }
            }
            talk->BackLogStatus = TalkManager::eBackLogStatus::Close;
        }
        // The canvas, the backlog button and the back colour stay active during this wait, or they
        // would vanish before the closing animation had played.
        co_await vz::WaitForSeconds{PANEL_SECONDS};
        // Fetched again because the TalkManager may have gone during the wait, which would leave
        // the earlier pointer dangling.
        if ((talk = TalkManager::Instance()) != nullptr) {
            SetShown(talk->textWindowCanvas, false);
            SetShown(talk->ViewBackLogButton, false);
            talk->BackLogStatus = TalkManager::eBackLogStatus::Idle;
        }
        SetShown(BackColorImage_UIOpenPanel, false);
        UiStatus = eUiStatus::Close;
    }
}

// With false the object is deactivated at once, leaving no time for a fade. The closing branch of
// PushOpenUICoroutine therefore clears FadeIn itself and hides the button after its wait.
void UtilManager::SetBacklogButtonShown(bool shown) {
    TalkManager* talk = TalkManager::Instance();
    vz::GameObject* button = talk ? talk->ViewBackLogButton.Get() : nullptr;
    if (button == nullptr) {
        return;
    }
    button->SetActive(shown);
    if (auto* animator = button->GetComponent<vz::Animator>()) {
        animator->SetBool("FadeIn", shown);
    }
}

void UtilManager::SetPlayerCanMove(bool allowed) {
    // Without a player object on the map there is nothing to hold back, and the menu works all the
    // same.
    if (MapObject* body = MapObject::PlayerMapObject()) {
        body->canMove = allowed ? MapObject::eMove::allowMove : MapObject::eMove::denyMove;
    }
}

// Filters out presses during an event or an animation; which way the panel moves is decided in
// SwitchPanelCoroutine from the current UiStatus.
void UtilManager::PushOpenSavePanelUI() {
    if (IGameEvents::Current().IsEventRunning() || UiStatus == eUiStatus::Running) {
        return;
    }
    ButtonSE(1);
    StartCoroutine(SwitchPanelCoroutine(true), "PushOpenSavePanelCoroutine");
}

void UtilManager::PushOpenLoadPanelUI() {
    if (IGameEvents::Current().IsEventRunning() || UiStatus == eUiStatus::Running) {
        return;
    }
    ButtonSE(1);
    StartCoroutine(SwitchPanelCoroutine(false), "PushOpenLoadPanelCoroutine");
}

// The save button and the load button are mirror images: `toSave` picks the side.
vz::Task UtilManager::SwitchPanelCoroutine(bool toSave) {
    // Pressing a panel's own button while it is open goes back to the slide panel, and the other
    // button switches straight across. For example, toSave with the load panel open fires
    // "loadTosave", clears openLoadPanel, sets openSavePanel and ends in OpenSavePanel after 0.41
    // seconds.
    const eUiStatus own = toSave ? eUiStatus::OpenSavePanel : eUiStatus::OpenLoadPanel;
    const eUiStatus other = toSave ? eUiStatus::OpenLoadPanel : eUiStatus::OpenSavePanel;
    const char* ownFlag = toSave ? "openSavePanel" : "openLoadPanel";
    const char* otherFlag = toSave ? "openLoadPanel" : "openSavePanel";
    const eUiStatus from = UiStatus;
    // Each branch that goes on to the wait assigns this; the last branch leaves the coroutine, so
    // it is not read unset.
    eUiStatus to;
    if (from == eUiStatus::OpenSlidePanel) {
        UiStatus = eUiStatus::Running;
        SetBool(UIOpenPanel, ownFlag, true);
        to = own;
    } else if (from == own) {
        UiStatus = eUiStatus::Running;
        SetBool(UIOpenPanel, ownFlag, false);
        to = eUiStatus::OpenSlidePanel;
    } else if (from == other) {
        UiStatus = eUiStatus::Running;
        if (auto* animator = UIOpenPanel.Get()) {
            animator->SetTrigger(toSave ? "loadTosave" : "saveToload");
        }
        SetBool(UIOpenPanel, otherFlag, false);
        SetBool(UIOpenPanel, ownFlag, true);
        to = own;
    } else {
        // Close and Running end here with no flag or status changed.
        co_return;
    }
    co_await vz::WaitForSeconds{PANEL_SECONDS};
    // Set only now, so the menu and panel buttons stay blocked until the animation time is over.
    UiStatus = to;
}
