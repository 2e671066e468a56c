// The operations events share with the map: section advance, map moves behind the curtain, map
// reset, elevator state, the resume fade-in and the developer's turn-everything button.
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Tweens.h"
#include "events/EventLoader.h"
#include "events/EventManager.h"
#include "events/IGameMenu.h"
#include "map/DestroyTag.h"
#include "map/MapManager.h"
#include "objects/MapObject.h"
#include "objects/Player.h"
#include "state/DataManager.h"

namespace {

// Entrance number that opens the floor selection on side 0; MapMoveSpecial gives every other
// number side 1.
constexpr int FIRST_SPECIAL_ENTRANCE = 900;

// A missing curtain is only logged, so a caller such as MapMoveTask keeps its waits and its order
// of steps in a scene that has none.
void TriggerCurtain(const vz::WeakRef<vz::Animator>& curtain, const char* trigger) {
    if (vz::Animator* animator = curtain.Get()) {
        animator->SetTrigger(trigger);
    } else {
        vz::Log::Debug("events: no curtain for \"{}\"", trigger);
    }
}

} // namespace

void EventManager::ProceedSection(int section, int tileId) {
    // Kept for the way back: when ChangeCurrentTables fails, the section returns to this value and
    // the debug start hears of no move. The player position updated below is not undone.
    const int before = DataManager::LoadData.LastGameSection;
    // The position committed with the new section's tables is where the player stands now.
    if (Player* player = Player::Instance()) {
        player->UpdatePlayerPosition();
    }
    DataManager::LoadData.LastGameSection = section;
    if (!EventLoader::ChangeCurrentTables(*this, tileId)) {
        DataManager::LoadData.LastGameSection = before; // the story stays where its tables are
        return;
    }
    IGameMenu::Current().FollowDebugSection(section);
}

void EventManager::SetElevatorState(int i) {
    DataManager::LoadData.LastElevatorState = i;
    // The raw number is stored whatever it is, but the enum changes only for 0 to
    // ELEVATOR_STATE_COUNT - 1, so the cast cannot yield a state outside that range.
    if (i >= 0 && i < ELEVATOR_STATE_COUNT) {
        elevatorState = static_cast<eElevatorStatus>(i);
    }
}

void EventManager::MapMove(int tileId) {
    if (Player* player = Player::Instance()) {
        player->UpdatePlayerPosition();
    }
    // Saved before the task starts, so the data still describes the old map; MapMoveTask writes it
    // again after the arrival.
    DataManager::SaveCurrentData();
    IGameMenu::Current().SaveMethod(AUTO_SAVE_SLOT, false);
    state = eStatus::Event;
    StartCoroutine(MapMoveTask(tileId), "MapMoveTask");
}

vz::Task EventManager::MapMoveTask(int tileId) {
    // The resume fade drives the same curtain object, so the move waits until OnGameStartFadein
    // clears the flag and the two triggers do not overlap.
    while (LoadGameFadeTime) {
        co_await vz::NextFrame{};
    }
    TriggerCurtain(stagingObj, "MapMove");
    co_await vz::WaitForSeconds{MAP_MOVE_CLOSE_SECONDS};
    // Looked up before anything is destroyed: an entrance without an arrival point keeps the map.
    const auto arrival = EventLoader::SelectMapMoveEvent(tileId);
    if (!arrival) {
        vz::Log::Error("map move: entrance {} has no MapMoveEvent row; the player stays on map {}", tileId,
                       DataManager::LoadData.LastMapId);
        TriggerCurtain(stagingObj, "MapMove2");
        co_await vz::WaitForSeconds{MAP_MOVE_OPEN_SECONDS};
        // MapMove set Event before starting this task, so both ways out of it have to set Idle
        // again.
        state = eStatus::Idle;
        co_return;
    }
    DestroyMapObj();
    const auto [mapId, x, y, rotate] = *arrival;
    ResetMap(mapId, x, y, rotate);
    // The new map's position on disk at once: no table changes with it, so this one write is whole.
    if (Player* player = Player::Instance()) {
        player->UpdatePlayerPosition();
    }
    DataManager::SaveCurrentData();
    IGameMenu::Current().FollowDebugMap(mapId);
    TriggerCurtain(stagingObj, "MapMove2");
    co_await vz::WaitForSeconds{MAP_MOVE_OPEN_SECONDS};
    state = eStatus::Idle;
    // A map's entry event runs under the negated map id: map 12 runs event -12. It starts last,
    // after the curtain wait and with the state back at Idle.
    ExecuteNewEventNode(-DataManager::LoadData.LastMapId);
}

void EventManager::MapMoveSpecial(int tileId) {
    IGameMenu::Current().OpenSelectFloorPanel(tileId != FIRST_SPECIAL_ENTRANCE ? 1 : 0);
}

void EventManager::DestroyMapObj() {
    for (vz::GameObject* object : vz::GameObject::FindGameObjectsWithTag(DESTROY_TAG)) {
        vz::GameObject::Destroy(object);
    }
}

void EventManager::ResetMap(int mapId, int x, int y, int rotate) {
    MapObject* player = MapObject::PlayerMapObject();
    // Running tweens end before the position is set, or an unfinished step could go on moving the
    // player after the reset.
    if (player) {
        vz::Tweens::KillMove(player->gameObject());
    }
    if (vz::Engine::Exists()) {
        vz::Engine::Current().tweens().KillAll();
    }
    if (player) {
        if (vz::Animator* animator = player->PlayerAnim.Get()) {
            animator->SetBool("beMove", false);
        }
        player->PositionReset(x, y);
        // A negative value keeps the facing the player already has.
        if (rotate >= 0) {
            player->RotationObj2(rotate);
        }
    }
    MapManager* map = MapManager::Instance();
    if (!map) {
        vz::Log::Error("map move: no map manager to build map {}", mapId);
        return;
    }
    // The rebuild comes first, because the player's id has to be entered at {x, y} on the new map
    // and not on the old one.
    map->RestartMap(mapId);
    map->LayerSetOnMapManager({x, y}, MapObject::PLAYER_ID, 0);
}

vz::Task EventManager::OnGameStartFadein() {
    LoadGameFadeTime = true;
    TriggerCurtain(stagingObj, "FadeOut_Black2");
    co_await vz::WaitForSeconds{RESUME_FADE_SECONDS};
    LoadGameFadeTime = false;
}

vz::Task EventManager::DelayMethod(float waitTime, std::function<void()> action) {
    co_await vz::WaitForSeconds{waitTime};
    // Calling an empty std::function throws, so it is skipped. The action is a by-value parameter
    // and therefore stays alive in the coroutine frame during the wait.
    if (action) {
        action();
    }
}

void EventManager::DebugRotateButton(int i) {
    if (MapManager* map = MapManager::Instance()) {
        for (const auto& [id, ref] : map->objDic) {
            if (MapObject* object = MapObject::From(ref.Get())) {
                object->RotationObj2(i);
            }
        }
    }
}
