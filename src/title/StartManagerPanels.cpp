// The panel state machine of the title: opening and closing the load, menu and side-story panels, new
// game, loading a slot, and the two scene changes. Every change runs through Running for its
// animation's length; presses that arrive meanwhile are dropped.
#include "title/StartManager.h"

#include "audio/SoundManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "state/CurrentState.h"
#include "state/DBManager.h"
#include "state/DataManager.h"

#include <exception>

// This and the next two openings share PressOpen and differ only in the coroutine they hand over.
void StartManager::PushOpenLoadPanel() {
    PressOpen(&StartManager::PushOpenLoadPanelCoroutine, "PushOpenLoadPanelCoroutine");
}

void StartManager::PushOpenMenuPanel() {
    PressOpen(&StartManager::PushOpenMenuPanelCoroutine, "PushOpenMenuPanelCoroutine");
}

void StartManager::PushOpenSideStoryPanel() {
    PressOpen(&StartManager::PushOpenSideStoryPanelCoroutine, "PushOpenSideStoryPanelCoroutine");
}

// The press of a panel-opening button: the badge goes even when the press is then dropped.
void StartManager::PressOpen(vz::Task (StartManager::*opening)(), const char* name) {
    ShowBadge(false);
    // OpenPanel makes the same test, but by then the sound would have played; here a dropped press
    // stays silent.
    if (UiStatus != eUiStatus::Close) {
        return;
    }
    ButtonSE(2);
    StartCoroutine((this->*opening)(), name);
}

vz::Task StartManager::PushOpenLoadPanelCoroutine() {
    // Not a coroutine itself: it passes on the task of OpenPanel. The flag is a string literal, so
    // the pointer stays valid for as long as the task lives.
    return OpenPanel(true, "openLoadPanel", PANEL_SECONDS, eUiStatus::OpenLoadPanel);
}

vz::Task StartManager::PushOpenMenuPanelCoroutine() {
    return OpenPanel(false, "openMenuPanel", PANEL_SECONDS, eUiStatus::OpenMenuPanel);
}

vz::Task StartManager::PushOpenSideStoryPanelCoroutine() {
    return OpenPanel(false, "OpenSideStoryPanel", SIDE_STORY_OPEN_SECONDS, eUiStatus::OpenSideStoryPanel);
}

// Takes the state from Close to Running, raises the animator flag, and enters the final state only
// after the given seconds. The flag stays raised while the panel is open; PushClosePanelCoroutine
// lowers it.
vz::Task StartManager::OpenPanel(bool loadPanel, const char* flag, double seconds, eUiStatus after) {
    if (UiStatus != eUiStatus::Close) {
        co_return;
    }
    UiStatus = eUiStatus::Running;
    // The slot texts are renewed before the flag goes up, so the load panel does not open with old
    // ones.
    if (loadPanel) {
        UpdateSaveSlotText();
    }
    SetFlag(flag, true);
    co_await vz::WaitForSeconds{seconds};
    UiStatus = after;
}

void StartManager::PushClosePanel() {
    if (UiStatus == eUiStatus::Running) {
        return;
    }
    StartCoroutine(PushClosePanelCoroutine(), "PushClosePanelCoroutine");
}

vz::Task StartManager::PushClosePanelCoroutine() {
    struct Closing {
        eUiStatus from;
        const char* flag;
        int sound;
        double seconds;
        eUiStatus after;
        bool badge;
    };
    // One row for each state that can be closed. The two sub-panels lead back to the side-story
    // panel: from OpenSoundMode the first press waits 0.35 s and ends in OpenSideStoryPanel, a
    // second waits 1.7 s and ends in Close with the badge. The flag names have to match those used
    // for opening. In the state Close no row fits and nothing happens.
    static constexpr Closing table[] = {
        {eUiStatus::OpenLoadPanel, "openLoadPanel", 2, PANEL_SECONDS, eUiStatus::Close, true},
        {eUiStatus::OpenMenuPanel, "openMenuPanel", 2, PANEL_SECONDS, eUiStatus::Close, false},
        {eUiStatus::OpenSideStoryPanel, "OpenSideStoryPanel", 1, SIDE_STORY_CLOSE_SECONDS, eUiStatus::Close,
         true},
        {eUiStatus::OpenEncyclopedia, "OpenEncyclopedia", 1, SUB_PANEL_SECONDS, eUiStatus::OpenSideStoryPanel,
         false},
        {eUiStatus::OpenSoundMode, "OpenSoundMode", 1, SUB_PANEL_SECONDS, eUiStatus::OpenSideStoryPanel,
         false},
    };
    for (const Closing& c : table) {
        if (c.from != UiStatus) {
            continue;
        }
        ButtonSE(c.sound);
        UiStatus = eUiStatus::Running;
        SetFlag(c.flag, false);
        co_await vz::WaitForSeconds{c.seconds};
        UiStatus = c.after;
        if (c.badge) {
            ShowBadge(true);
        }
        co_return;
    }
}

void StartManager::PushStartGame() {
    // IsNewGame outlives this object, so it blocks a second start by itself; MoveSceneCoroutine
    // clears it if the main scene fails to load.
    if (CurrentState::IsNewGame || UiStatus == eUiStatus::Running) {
        return;
    }
    ShowBadge(false);
    UiStatus = eUiStatus::Running;
    CurrentState::IsNewGame = true;
    ButtonSE(3);
    StartCoroutine(MoveSceneCoroutine(0), "MoveSceneCoroutine");
}

void StartManager::PushLoadGame(int i) {
    if (i < 0 || i >= SLOT_COUNT || !CurrentState::SaveSlotUse[static_cast<size_t>(i)] ||
        UiStatus == eUiStatus::Running) {
        return;
    }
    const eUiStatus before = UiStatus;
    const SaveData position = DataManager::LoadData;
    CurrentState::IsNewGame = false;
    UiStatus = eUiStatus::Running;
    ButtonSE(1);
    try {
        // The tables and the play position in one commit, the position then written, as the in-game
        // load does.
        DBManager().LoadSlot(i);
    } catch (const std::exception& e) {
        // The title stays usable; the play position is left as it was.
        vz::Log::Error("title: slot {} cannot be loaded, the load is refused: {}", i, e.what());
        DataManager::LoadData = position;
        UiStatus = before;
        return;
    }
    StartCoroutine(MoveSceneCoroutine(-1), "MoveSceneCoroutine");
}

// Sets no panel state itself: the callers have put UiStatus to Running before, which holds off
// other presses during the 2.5 seconds.
vz::Task StartManager::FadeOutForSceneChange() {
    if (auto* sound = SoundManager::Instance()) {
        sound->StopBGM(1.0f, true);
    }
    if (auto* staging = stagingObj.Get()) {
        staging->SetTrigger("FadeOut_Black");
    }
    co_await vz::WaitForSeconds{SCENE_FADE_SECONDS};
    CurrentState::didAdjustFontSize = false;
}

vz::Task StartManager::MoveSceneCoroutine(int section) {
    co_await FadeOutForSceneChange();
    if (section != -1) {
        DataManager::LoadData.LastGameSection = section;
    }
    auto load = vz::Engine::Current().scenes().LoadSceneAsync(MAIN_SCENE);
    // A named awaiter: the scene change destroys this task while it waits.
    vz::WaitUntil loaded{[load] { return !load || load->isDone || load->failed; }};
    co_await loaded;
    if (!load || load->failed) {
        // The main scene is broken: show the title again rather than a black screen.
        vz::Log::Error("title: the scene \"{}\" could not be loaded; staying on the title", MAIN_SCENE);
        // Both have to be reset: IsNewGame left true would block PushStartGame, and Running would
        // block the panels and the slot loads too.
        CurrentState::IsNewGame = false;
        UiStatus = eUiStatus::Close;
        if (auto* staging = stagingObj.Get()) {
            staging->SetTrigger("FadeOut_Black2");
        }
    }
}

vz::Task StartManager::ClearGameCoroutine() {
    co_await FadeOutForSceneChange();
    vz::Engine::Current().scenes().LoadSceneAsync(TITLE_SCENE);
}

// Used after the cleared state and after a language choice. UiStatus stays Running from the button
// press on, so no other choice gets in before the scene changes.
void StartManager::ReloadTitle() {
    StartCoroutine(ClearGameCoroutine(), "ClearGameCoroutine");
}
