// Saving into a slot: the caption and date shown at once, then the slot written as one transaction.
#include "shell/UtilManager.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "map/MapManager.h"
#include "objects/MapObject.h"
#include "shell/GameEvents.h"
#include "state/CurrentState.h"
#include "state/DBManager.h"
#include "state/DataManager.h"

#include <chrono>
#include <ctime>
#include <exception>
#include <fmt/format.h>

// Turns the current play position into a slot record and keeps the slot panel in step with it.
// WriteSlot does the work: it shows the new caption and date, reads the player's live cell and
// facing, writes the record through DBManager, and on failure restores the labels from
// CurrentState. SaveMethod drops the returned failure, while the dialog's save path turns it into
// a message. The caption and date helpers are pure formatting, except SaveDateNow, which reads the
// clock.
std::string UtilManager::SaveCaption(int chapter, const std::string& mapTitle) {
    return fmt::format("第{0}章 {1}", chapter, mapTitle);
}

std::string UtilManager::SaveDate(int year, int month, int day, int hour, int minute) {
    return fmt::format("{}/{}/{} {}:{}", year, month, day, hour, minute);
}

// tm_year counts from 1900 and tm_mon from 0, hence the offsets. Numbers are not padded: 5 March
// 2024 at 09:07 becomes "2024/3/5 9:7".
std::string UtilManager::SaveDateNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return SaveDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
}

void UtilManager::SaveMethod(int i, bool autoSaveIsInterlude) {
    // An automatic save has no dialog to report in; its failure is in the log.
    WriteSlot(i, autoSaveIsInterlude);
}

// Accepts slots 0 to 7 and returns nothing on success. Exceptions from the database are caught
// here and become a failure value, so callers need no try block.
std::optional<eStorageFailure> UtilManager::WriteSlot(int i, bool autoSaveIsInterlude) {
    if (i < 0 || i >= SLOT_COUNT) {
        vz::Log::Error("save: there is no slot {}", i);
        return eStorageFailure::Other;
    }
    const SaveData& position = DataManager::LoadData;
    const std::string caption = SaveCaption(position.LastGameChapter, position.LastMapTitle);
    const std::string date = SaveDateNow();
    const auto slot = static_cast<size_t>(i);

    // The label lists are filled separately from SLOT_COUNT and may be shorter; a missing label
    // does not stop the save.
    if (slot < SavePanelSlotTitle.size()) {
        if (auto* title = SavePanelSlotTitle[slot].Get()) {
            title->SetText(caption);
            if (!CurrentState::SaveSlotUse[slot]) {
                if (auto* rect = title->gameObject().GetComponent<vz::RectTransform>()) {
                    // A slot used for the first time still has the empty slot's anchor, 0.1 high;
                    // this lifts the caption above the date that now appears.
                    rect->SetAnchorMin({0.1f, 0.5f});
                }
            }
        }
    }
    if (slot < SavePanelSlotDate.size()) {
        if (auto* label = SavePanelSlotDate[slot].Get()) {
            label->SetText(date);
        }
    }

    // Where the player stands now, not where the play position last recorded it.
    int x = position.LastGridPositionX;
    int y = position.LastGridPositionY;
    int facing = position.LastRotate;
    // Without a player object the recorded position is saved instead. The map, shape and music
    // come from the play position in either case.
    if (MapObject* body = MapObject::PlayerMapObject()) {
        x = body->currentGridPosition.x;
        y = body->currentGridPosition.y;
        facing = body->rotate;
    }
    // Either source is enough. StartUp runs the map's event node for a loaded interlude instead of
    // the usual fade-in.
    const bool interlude = position.IsInterlude || autoSaveIsInterlude;
    std::optional<eStorageFailure> failure;
    try {
        DBManager db(MapManager::Instance());
        const SaveSlotRecord record{.titleText = caption,
                                    .dateText = date,
                                    .lastGameSection = position.LastGameSection,
                                    .lastGameChapter = position.LastGameChapter,
                                    .lastPlayerX = x,
                                    .lastPlayerY = y,
                                    .lastMapId = position.LastMapId,
                                    .lastRotate = facing,
                                    .lastShape = position.LastShape,
                                    .lastMusic = position.LastMusic,
                                    .isInterlude = interlude,
                                    .lastElevatorState = IGameEvents::Current().ElevatorState()};
        if (!db.WriteSaveSlotData(i, record)) {
            failure = eStorageFailure::Other;
        }
    } catch (const std::exception& e) {
        vz::Log::Error("save into slot {} failed, the slot keeps its old contents: {}", i, e.what());
        failure = StorageFailureOf(e);
    }
    if (failure) {
        // The labels go back to what the slot really holds.
        UpdateSaveSlotText();
    }
    return failure;
}
