/*
 * Keeps the event engine's node arrays in step with the database. A section's event rows are
 * installed and the arrays whose keys the database layer returns are dropped; UpdateDBEvent then
 * has SetEventToEventManager build the missing ones. Since an event already in eventDic is
 * skipped, dropping it is what makes it be read again, so the install has to come before the
 * update.
 */
#include "events/EventLoader.h"

#include "db/DataTable.h"
#include "db/DbStatements.h"
#include "db/SqliteDatabase.h"
#include "engine/core/Log.h"
#include "events/CommandSignature.h"
#include "events/EventCommandTable.h"
#include "events/EventManager.h"
#include "map/MapManager.h"
#include "state/ConstUtil.h"
#include "state/DBManager.h"
#include "state/DataManager.h"

#include <exception>
#include <vector>

namespace EventLoader {

void ChangeCurrentEventTable(EventManager& events, int mustDeleteTileId) {
    try {
        // The install finishes before the loop starts, so an exception from it leaves the arrays
        // in place.
        for (int key : DBManager().InstallSectionEventRows(mustDeleteTileId)) {
            events.DeleteEventNodeClass(key);
        }
    } catch (const std::exception& e) {
        // The transaction rolled back: the working table and the loaded events stay as they were.
        vz::Log::Error("section {}: its events could not be installed: {}",
                       DataManager::LoadData.LastGameSection, e.what());
    }
}

void ChangeCurrentMapObjTable() {
    try {
        DBManager().InstallSectionMapObjRows();
    } catch (const std::exception& e) {
        vz::Log::Error("section {}: its objects could not be installed: {}",
                       DataManager::LoadData.LastGameSection, e.what());
    }
}

bool ChangeCurrentTables(EventManager& events, int mustDeleteTileId) {
    try {
        // The running event's array may be among those dropped; RunCurrentNode holds its own
        // reference, so the current node survives that.
        for (int key : DBManager().InstallSection(mustDeleteTileId)) {
            events.DeleteEventNodeClass(key);
        }
        return true;
    } catch (const std::exception& e) {
        // The transaction rolled back: the working tables, the play position and the loaded events stay.
        vz::Log::Error("section {}: it could not be installed: {}", DataManager::LoadData.LastGameSection,
                       e.what());
        return false;
    }
}

void UpdateDBEvent(EventManager& events) {
    std::vector<int> keys;
    if (const MapManager* map = MapManager::Instance()) {
        for (const auto& [id, object] : map->objDic) {
            keys.push_back(id);
        }
    }
    // The entry event is stored under the negated map id: map 12 uses key -12 and stays apart from
    // an object with id 12.
    keys.push_back(-DataManager::LoadData.LastMapId);
    try {
        SqliteDatabase db(ConstUtil::Game::DB_NAME);
        for (int key : keys) {
            // Each key has its own try, so one event that fails does not keep the others from
            // loading; the outer one covers opening the database.
            try {
                SetEventToEventManager(events, db, key);
            } catch (const std::exception& e) {
                vz::Log::Error("event {}: not loaded: {}", key, e.what());
            }
        }
    } catch (const std::exception& e) {
        vz::Log::Error("map {}: its events cannot be loaded: {}", DataManager::LoadData.LastMapId, e.what());
    }
}

bool SetEventToEventManager(EventManager& events, SqliteDatabase& sqlDB, int tileId) {
    if (events.eventDic.contains(tileId)) {
        return false;
    }
    auto rows =
        sqlDB.ExecuteQuery(DbStatements::SELECT_EVENTS_OF_KEY, {tileId, DataManager::LoadData.LastMapId});
    if (!rows || rows->Rows.empty()) {
        return false;
    }
    // The array gets its full size first because SetEventNode refuses a slot beyond the end.
    events.CreateEventNodeClass(tileId, static_cast<int>(rows->Rows.size()));
    // Counts the slots used, not the rows read. With five rows of which the second has an unknown
    // code, the others take slots 0 to 3, and the event ends on reaching the empty slot 4.
    int order = 0;
    for (const DataRow& row : rows->Rows) {
        EventCommandRow command{tileId, order, {}, {}};
        try {
            const int code = row.GetInt("eventType");
            if (!EventCommandTable::Known(code)) {
                vz::Log::Warn("event {}: command code {} is unknown; the row is skipped", tileId, code);
                continue; // takes no slot: the array's last slots stay empty
            }
            command.command = row.GetString("eventCommand");
            command.mainText = row.GetString("mainText");
            // The same faults the scenario checker reports; the builder below still decides how an
            // unreadable string ends (most stop the loading, a few store a node that goes on).
            if (const auto fault = CommandSignature::Check(code, command.command)) {
                vz::Log::Warn("event {}: order {}: {}", tileId, order, fault->message);
            }
            EventCommandTable::Build(events, code, command);
        } catch (const std::exception& e) {
            vz::Log::Error("event {}: order {}: command text \"{}\" cannot be read ({}); the event's loading "
                           "stops there",
                           tileId, order, command.command, e.what());
            // True even for a partly built event: its array is in eventDic, so later updates skip
            // it until something drops it.
            return true;
        }
        ++order;
    }
    return true;
}

// Reads the origin database, not the one UpdateDBEvent opens, and takes the first row. No row and
// a failed read both give nullopt; only the failure is logged.
std::optional<std::array<int, 4>> SelectMapMoveEvent(int entranceId) {
    try {
        SqliteDatabase origin(ConstUtil::Game::ORIGIN_DB_NAME);
        auto rows = origin.ExecuteQuery(DbStatements::SELECT_MAP_MOVE, {entranceId});
        if (!rows || rows->Rows.empty()) {
            return std::nullopt;
        }
        const DataRow& row = rows->Rows.front();
        return std::array<int, 4>{row.GetInt("mapId"), row.GetInt("posX"), row.GetInt("posY"),
                                  row.GetInt("rotate")};
    } catch (const std::exception& e) {
        vz::Log::Error("entrance {}: its arrival point cannot be read: {}", entranceId, e.what());
        return std::nullopt;
    }
}

} // namespace EventLoader
