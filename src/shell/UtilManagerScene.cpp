// The floor selection of the lift, the moves to other scenes, and the share buttons.
#include "shell/UtilManager.h"

#include "audio/SoundManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "shell/FloorEntrances.h"
#include "shell/GameEvents.h"
#include "state/CurrentState.h"

#include <array>

namespace {
// Drives the lift's floor panel and the fade that leads to another scene. The elevator state picks
// an animator flag from this table, the same flag opens and closes the panel, and the pressed
// button with the panel's side picks the entrance for MapMove. The index is the elevator state,
// which is also stored in save slots, so reordering the entries would change what existing saves
// open; state 3 gives "1_4_6_B1Open".
constexpr std::array<const char*, 5> FLOOR_FLAGS = {"1_4Open", "1_4_5Open", "1_4_B1Open", "1_4_6_B1Open",
                                                    "FullOpen"};
} // namespace

const char* UtilManager::FloorPanelFlag(int elevatorState) {
    if (elevatorState < 0 || elevatorState >= static_cast<int>(FLOOR_FLAGS.size())) {
        return nullptr;
    }
    return FLOOR_FLAGS[static_cast<size_t>(elevatorState)];
}

int UtilManager::FloorEntrance(int button, bool leftSide) {
    if (button < 0 || button >= static_cast<int>(FLOOR_ENTRANCES.size())) {
        return 0;
    }
    return FLOOR_ENTRANCES[static_cast<size_t>(button)][leftSide ? 0 : 1];
}

// Zero opens the left side and any other value the right. The side is remembered because
// PushSelectFloorPanel needs it to choose the entrance.
void UtilManager::OpenSelectFloorPanel(int i) {
    SelectFloorPanelStatus = i != 0 ? eSelectFloorPanelStatus::RightOpen : eSelectFloorPanelStatus::LeftOpen;
    if (const char* flag = FloorPanelFlag(IGameEvents::Current().ElevatorState())) {
        SetBool(SelectFloorPanel, flag, true);
    }
}

void UtilManager::PushSelectFloorPanel(int i) {
    if (SelectFloorPanelStatus == eSelectFloorPanelStatus::Close) {
        return;
    }
    IGameEvents& events = IGameEvents::Current();
    // The flag is looked up again, so the elevator state must be the same as when the panel
    // opened, or the flag that was set stays on.
    if (const char* flag = FloorPanelFlag(events.ElevatorState())) {
        SetBool(SelectFloorPanel, flag, false);
    }
    // The side has to be read before the status is reset on the next line.
    const bool left = SelectFloorPanelStatus == eSelectFloorPanelStatus::LeftOpen;
    SelectFloorPanelStatus = eSelectFloorPanelStatus::Close;
    if (const int entrance = FloorEntrance(i, left); entrance != 0) {
        events.MapMove(entrance);
    }
}

// The name is taken by value because the coroutine outlives the caller's string.
vz::Task UtilManager::MoveSceneCoroutine(std::string name) {
    if (!CurrentState::ContinueMusic) {
        if (auto* sound = SoundManager::Instance()) {
            sound->StopBGM(1.0f, true);
        }
    }
    SetBool(OverallFadeOutImage, "fadeout", true);
    co_await vz::WaitForSeconds{SCENE_FADE_SECONDS};
    CurrentState::didAdjustFontSize = false;
    vz::Engine::Current().scenes().LoadSceneAsync(name);
}

void UtilManager::PushTransparentButton() {
    if (auto* share = ShareButtonMini.Get()) {
        share->SetTrigger("ViewShareButton");
    }
}

void UtilManager::PushShareGameButton() {
    ButtonSE(1);
    // Sharing belongs to the publisher's service, which this build does not carry.
    vz::Log::Info("share: the publisher's share service is not part of this build");
}
