/*
 * Keeps the play position in step with the working tables by writing it to a single database row
 * under a rising stamp. A writer calls Record inside its transaction and passes the returned stamp
 * to Adopt after the commit. At start-up, Reconcile compares the row that Read finds with
 * DataManager::PositionStamp.
 */
#include "state/CommittedPosition.h"

#include "db/SqliteDatabase.h"
#include "engine/core/Log.h"
#include "state/ConstUtil.h"
#include "state/DataManager.h"

#include <exception>

namespace CommittedPosition {
namespace {

// Made by the first commit that needs it: databases of earlier versions lack it and stay valid.
constexpr const char* CREATE_TABLE =
    "CREATE TABLE IF NOT EXISTS PlayPosition (id INTEGER PRIMARY KEY, stamp INTEGER, record TEXT);";
// The fixed id 0 makes each write replace the last, so the table never holds more than this one
// row.
constexpr const char* WRITE_ROW = "INSERT OR REPLACE INTO PlayPosition VALUES (0, ?, ?);";
constexpr const char* HAS_TABLE =
    "SELECT COUNT(*) FROM sqlite_master WHERE type='table' and name='PlayPosition';";
constexpr const char* READ_ROW = "SELECT stamp, record FROM PlayPosition WHERE id == 0;";

} // namespace

// Leaves PositionStamp alone: at stamp 7 this returns 8, and after a rollback the next attempt
// gets 8 again.
int Record(SqliteDatabase& tx, const SaveData& position) {
    const int stamp = DataManager::PositionStamp + 1;
    tx.ExecuteNonQueryEx(CREATE_TABLE);
    tx.ExecuteNonQueryEx(WRITE_ROW, {stamp, position.ToJson().dump()});
    return stamp;
}

void Adopt(int stamp, const SaveData& position) {
    DataManager::LoadData = position;
    DataManager::PositionStamp = stamp;
    // Comes last, since it saves the two values set above.
    DataManager::SaveCurrentData();
}

std::optional<Stored> Read() {
    SqliteDatabase db(ConstUtil::Game::DB_NAME);
    const auto has = db.ExecuteQuery(HAS_TABLE);
    if (!has || has->Rows.empty() || has->Rows[0].GetInt("COUNT(*)") != 1) {
        return std::nullopt;
    }
    const auto rows = db.ExecuteQuery(READ_ROW);
    if (!rows || rows->Rows.empty()) {
        return std::nullopt;
    }
    // With exceptions off, malformed text gives a discarded value, which the object check below
    // rejects.
    const nlohmann::json doc = nlohmann::json::parse(rows->Rows[0].GetString("record"), nullptr, false);
    if (!doc.is_object()) {
        vz::Log::Error("{}: the committed play position is not a JSON object; it is ignored", rows->Source());
        return std::nullopt;
    }
    return Stored{rows->Rows[0].GetInt("stamp"), SaveData::FromJson(doc)};
}

bool Reconcile() {
    std::optional<Stored> stored;
    try {
        stored = Read();
    } catch (const std::exception& e) {
        vz::Log::Error("the committed play position cannot be read: {}", e.what());
        return false;
    }
    // Equal stamps mean both writes arrived: 8 against 7 resumes from the database, 8 against 8
    // changes nothing.
    if (!stored || stored->stamp <= DataManager::PositionStamp) {
        return false;
    }
    vz::Log::Warn("the preference file holds play position {}, the working tables {}: resuming from the "
                  "tables' (section {}, map {})",
                  DataManager::PositionStamp, stored->stamp, stored->position.LastGameSection,
                  stored->position.LastMapId);
    DataManager::LoadData = stored->position;
    DataManager::PositionStamp = stored->stamp;
    return true;
}

} // namespace CommittedPosition
