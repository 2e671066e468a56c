/*
 * Carries play data between the origin database, the working database and the statics of
 * DataManager and CurrentState. Section installs first read the origin rows into a plan and then
 * write that plan in a working transaction, taking the section from DataManager::LoadData, which
 * must already name the one to install. Slot saves, LoadSlot and whole section changes also record
 * the play position inside their transaction. They adopt it in memory only after the commit, so a
 * statement that throws leaves the live position as it was.
 */
#include "state/DBManager.h"

#include "db/DbStatements.h"
#include "db/SqliteDatabase.h"
#include "engine/core/Log.h"
#include "state/CommittedPosition.h"
#include "state/ConstUtil.h"
#include "state/CurrentState.h"
#include "state/DataManager.h"

#include <algorithm>
#include <stdexcept>

using namespace DbStatements;

namespace {

// Guards the slot number before it indexes the CurrentState arrays or is put into a slot's table
// names. The accepted range is 0 to 7.
void RequireSlot(int id) {
    if (id < 0 || id >= CurrentState::SLOT_COUNT) {
        vz::Log::Error("save slot {} does not exist (0 to {})", id, CurrentState::SLOT_COUNT - 1);
        throw std::out_of_range("save slot " + std::to_string(id) + " does not exist");
    }
}

// The same line the access layer writes when its file could not be prepared.
bool Unusable(const SqliteDatabase& db) {
    if (db.CanExQuery) {
        return false;
    }
    vz::Log::Error("ERROR: Can't execute the query, verify DB origin file ({})", db.FileName());
    return true;
}

// Never returns, so callers may index the rows right after the check that leads here.
[[noreturn]] void MissingRows(const DataTable& table, const std::string& what) {
    vz::Log::Error("{}: {}", table.Source(), what);
    throw std::out_of_range(table.Source() + ": " + what);
}

// Copies one snapshot table back into its current table.
void CopyEventRows(SqliteDatabase& db, const DataTable& rows) {
    // Emptying and refilling are separate statements, so the caller must hold a transaction, or a
    // stop in between would leave the table partly filled.
    db.ExecuteNonQueryEx(CLEAR_CURRENT_EVENT);
    for (const DataRow& r : rows.Rows) {
        db.ExecuteNonQueryEx(INSERT_CURRENT_EVENT,
                             {r.GetInt("eventId"), r.GetInt("mapId"), r.GetInt("orderId"),
                              r.GetInt("eventType"), r.GetString("eventCommand"), r.GetString("mainText")});
    }
}

// Works as CopyEventRows does, for the object table. The values are bound by position, so their
// order has to match the insert statement's.
void CopyMapObjRows(SqliteDatabase& db, const DataTable& rows) {
    db.ExecuteNonQueryEx(CLEAR_CURRENT_MAP_OBJ);
    for (const DataRow& r : rows.Rows) {
        db.ExecuteNonQueryEx(INSERT_CURRENT_MAP_OBJ,
                             {r.GetInt("objId"), r.GetInt("mapId"), r.GetInt("posX"), r.GetInt("posY"),
                              r.GetInt("objType"), r.GetInt("objNameId"), r.GetInt("rotate"),
                              r.GetInt("aiType"), r.GetInt("moveX"), r.GetInt("moveY"),
                              r.GetInt("delSection")});
    }
}

// Deletes the rows whose `column` is one of `ids`, MAX_IN_VALUES values per statement, inside the
// caller's transaction.
void DeleteRowsOf(SqliteDatabase& tx, const char* prefix, const char* column, const DbParams& ids) {
    // The last statement takes what remains: with a limit of 3, seven ids would go as 3, 3 and 1.
    // An empty list runs no statement.
    for (size_t start = 0; start < ids.size(); start += MAX_IN_VALUES) {
        const size_t count = std::min(MAX_IN_VALUES, ids.size() - start);
        const auto first = ids.begin() + static_cast<std::ptrdiff_t>(start);
        tx.ExecuteNonQueryEx(InList(prefix, column, count),
                             DbParams(first, first + static_cast<std::ptrdiff_t>(count)));
    }
}

} // namespace

// Only rows marked as used set an entry; the entries of other slots are skipped, not reset.
void DBManager::LoadSaveSlotTextData() {
    SqliteDatabase db(ConstUtil::Game::DB_NAME);
    auto table = db.ExecuteQuery(SELECT_ALL_SAVE_SLOTS);
    if (!table) {
        return;
    }
    for (const DataRow& row : table->Rows) {
        if (row.GetInt("useData") != 1) {
            continue;
        }
        int id = row.GetInt("id");
        // A stray row is logged and passed over, unlike in RequireSlot, so one bad id does not
        // keep the other captions from loading.
        if (id < 0 || id >= CurrentState::SLOT_COUNT) {
            vz::Log::Warn("{}: ignoring save slot row {}", table->Source(), id);
            continue;
        }
        auto i = static_cast<size_t>(id);
        CurrentState::SaveSlotUse[i] = true;
        CurrentState::SaveSlotTitle[i] = row.GetString("titleText");
        CurrentState::SaveSlotDate[i] = row.GetString("dateText");
    }
}

// Packs the loose values into a record for the overload below. isInterlude becomes a bool on the
// way, so any non-zero value ends up stored as 1.
bool DBManager::WriteSaveSlotData(int id, int useData, const std::string& titleText,
                                  const std::string& dateText, int lastGameSection, int lastGameChapter,
                                  int lastPlayerX, int lastPlayerY, int lastMapId, int lastRotate,
                                  int lastShape, int lastMusic, int isInterlude, int lastElevatorState) {
    return WriteSaveSlotData(id, SaveSlotRecord{useData, titleText, dateText, lastGameSection, lastGameChapter,
                                                lastPlayerX, lastPlayerY, lastMapId, lastRotate, lastShape,
                                                lastMusic, isInterlude != 0, lastElevatorState});
}

// Rewrites the summary row, the rows of the objects on screen and the slot's two snapshot tables
// in one transaction. Captions and live position follow only once that has committed.
bool DBManager::WriteSaveSlotData(int id, const SaveSlotRecord& slot) {
    RequireSlot(id);
    const int lastPlayerX = slot.lastPlayerX;
    const int lastPlayerY = slot.lastPlayerY;
    const int lastRotate = slot.lastRotate;
    std::vector<MapObjectRecord> objects;
    // The objects are collected before the database is opened, so the transaction works on a fixed
    // list. Without a source the list stays empty and the current object rows are left as they
    // are.
    if (mapObjects_) {
        objects = mapObjects_->MapObjectsOnScreen();
    }
    SqliteDatabase db(ConstUtil::Game::DB_NAME);
    if (Unusable(db)) {
        return false;
    }
    // Object rows are stored under the live map, not under slot.lastMapId, because the objects
    // come from the screen.
    const int currentMap = DataManager::LoadData.LastMapId;
    // The recorded position is the live one with only the player's cell and facing taken from the
    // slot; section, map and the rest stay as they are in LoadData.
    SaveData position = DataManager::LoadData;
    position.LastGridPositionX = lastPlayerX;
    position.LastGridPositionY = lastPlayerY;
    position.LastRotate = lastRotate;
    int stamp = 0;

    db.RunTransaction([&](SqliteDatabase& tx) {
        tx.ExecuteNonQueryEx(UPDATE_SAVE_SLOT,
                             {slot.useData, slot.titleText, slot.dateText, slot.lastGameSection, slot.lastGameChapter,
                              lastPlayerX, lastPlayerY, slot.lastMapId, lastRotate, slot.lastShape,
                              slot.lastMusic, slot.isInterlude ? 1 : 0, slot.lastElevatorState, id});

        // Positions and facings changed by events survive the save.
        if (!objects.empty()) {
            // The old rows of these objects go first, so the inserts below replace them. Rows of
            // objects that are not on screen are kept.
            DbParams ids;
            ids.reserve(objects.size());
            for (const auto& o : objects) {
                ids.emplace_back(o.objId);
            }
            DeleteRowsOf(tx, DELETE_CURRENT_MAP_OBJ_PREFIX, OBJ_ID_COLUMN, ids);
        }
        for (const auto& o : objects) {
            // An offset of 4 on the facing marks an object that has an event: facing 2 is stored
            // as 6 with an event and as 2 without.
            int storedRotate = o.rotate + (o.hasEvent ? 4 : 0);
            tx.ExecuteNonQueryEx(INSERT_CURRENT_MAP_OBJ, {o.objId, currentMap, o.posX, o.posY, o.objType,
                                                          o.objNameId, storedRotate, 0, 0, 0, o.delSection});
        }

        // A slot saved for the first time has no snapshot tables yet, so each is dropped only when
        // the count finds it. This must precede the two creates, which build the slot's tables
        // anew.
        for (const auto& [count, drop] : {std::pair{COUNT_SLOT_EVENT_TABLE, DROP_SLOT_EVENT_TABLE},
                                          std::pair{COUNT_SLOT_MAP_OBJ_TABLE, DROP_SLOT_MAP_OBJ_TABLE}}) {
            auto found = tx.ExecuteQueryEx(ForSlot(count, id));
            if (found && !found->Rows.empty() && found->Rows[0].GetInt(COUNT_COLUMN) == 1) {
                tx.ExecuteNonQueryEx(ForSlot(drop, id));
            }
        }
        tx.ExecuteNonQueryEx(ForSlot(CREATE_SLOT_EVENT_TABLE, id));
        tx.ExecuteNonQueryEx(ForSlot(CREATE_SLOT_MAP_OBJ_TABLE, id));
        // The object rows changed: the position they belong to goes with them.
        stamp = CommittedPosition::Record(tx, position);
    });

    // Reached only after the commit, so a failed save leaves the old captions showing. RequireSlot
    // has already put the id in range for the cast.
    auto i = static_cast<size_t>(id);
    CurrentState::SaveSlotUse[i] = true;
    CurrentState::SaveSlotTitle[i] = slot.titleText;
    CurrentState::SaveSlotDate[i] = slot.dateText;
    CommittedPosition::Adopt(stamp, position);
    return true;
}

// Restores the tables only and leaves the play position alone, which LoadSlot restores together
// with them. A slot not in use counts as success and returns true.
bool DBManager::ReadAndCopySaveData(int id) {
    RequireSlot(id);
    if (!CurrentState::SaveSlotUse[static_cast<size_t>(id)]) {
        return true;
    }
    SqliteDatabase db(ConstUtil::Game::DB_NAME);
    if (Unusable(db)) {
        return false;
    }
    // Sharing one transaction keeps events and objects from the same save: if the second copy
    // fails, the first is undone too.
    db.RunTransaction([&](SqliteDatabase& tx) {
        auto events = tx.ExecuteQueryEx(ForSlot(SELECT_SLOT_EVENT_TABLE, id));
        CopyEventRows(tx, *events);
        auto objects = tx.ExecuteQueryEx(ForSlot(SELECT_SLOT_MAP_OBJ_TABLE, id));
        CopyMapObjRows(tx, *objects);
    });
    return true;
}

// Builds the position in a local copy and leaves it to the caller when to make it live:
// ReadSaveSlotData does so at once, LoadSlot only after its commit.
std::optional<SaveData> DBManager::ReadSlotSummary(int id) {
    SqliteDatabase db(ConstUtil::Game::DB_NAME);
    auto table = db.ExecuteQuery(SELECT_SAVE_SLOT, {id});
    if (!table) {
        return std::nullopt;
    }
    // A query that ran but found no row is an error and throws, unlike the missing result above,
    // which returns nullopt.
    if (table->Rows.empty()) {
        MissingRows(*table, "no summary row for slot " + std::to_string(id));
    }
    const DataRow& r = table->Rows[0];
    // Read every column first, so a bad value leaves the play position as it was.
    SaveData loaded = DataManager::LoadData;
    // The copy starts from the live position, so members of SaveData that are not set here keep
    // their live values.
    loaded.LastGameSection = r.GetInt("lastGameSection");
    loaded.LastGameChapter = r.GetInt("lastGameChapter");
    loaded.LastMapId = r.GetInt("lastMapId");
    loaded.LastGridPositionX = r.GetInt("lastPlayerX");
    loaded.LastGridPositionY = r.GetInt("lastPlayerY");
    loaded.LastRotate = r.GetInt("lastRotate");
    loaded.LastShape = r.GetInt("lastShape");
    loaded.LastMusic = r.GetInt("lastMusic");
    loaded.IsInterlude = r.GetInt("isInterlude") != 0;
    loaded.LastElevatorState = r.GetInt("lastElevatorState");
    return loaded;
}

// Changes only the position in memory: nothing is recorded in the database or saved from here.
bool DBManager::ReadSaveSlotData(int id) {
    const auto loaded = ReadSlotSummary(id);
    if (!loaded) {
        return false;
    }
    DataManager::LoadData = *loaded;
    return true;
}

// Reads the summary first, so a missing row throws before any table is touched. Tables and
// position then commit together, and the live position changes last.
bool DBManager::LoadSlot(int id) {
    RequireSlot(id);
    if (!CurrentState::SaveSlotUse[static_cast<size_t>(id)]) {
        return true;
    }
    const auto position = ReadSlotSummary(id);
    if (!position) {
        return false;
    }
    SqliteDatabase db(ConstUtil::Game::DB_NAME);
    if (Unusable(db)) {
        return false;
    }
    int stamp = 0;
    db.RunTransaction([&](SqliteDatabase& tx) {
        auto events = tx.ExecuteQueryEx(ForSlot(SELECT_SLOT_EVENT_TABLE, id));
        CopyEventRows(tx, *events);
        auto objects = tx.ExecuteQueryEx(ForSlot(SELECT_SLOT_MAP_OBJ_TABLE, id));
        CopyMapObjRows(tx, *objects);
        // Recorded in the same transaction as the copied rows, so a kill right after the commit
        // still lets start-up find the slot's position instead of the earlier one.
        stamp = CommittedPosition::Record(tx, *position);
    });
    CommittedPosition::Adopt(stamp, *position);
    return true;
}

// Writes the row first and then refreshes the cached copy. When the database is unusable it
// returns before either, so the cache keeps its old value.
void DBManager::WriteGameState(int id, int value1) {
    SqliteDatabase db(ConstUtil::Game::DB_NAME);
    if (Unusable(db)) {
        return;
    }
    db.ExecuteNonQuery(UPDATE_GAME_STATE, {value1, id});
    switch (id) {
    case 0:
        CurrentState::GameClear = value1 != 0;
        break;
    case 1:
        CurrentState::Coin = value1;
        break;
    case 2:
        CurrentState::Review = value1 != 0;
        break;
    default:
        break; // row 3 has no cached copy
    }
}

void DBManager::ReadGameState() {
    SqliteDatabase db(ConstUtil::Game::DB_NAME);
    auto table = db.ExecuteQuery(SELECT_GAME_STATE);
    if (!table) {
        return;
    }
    // The rows are indexed by position below, so the count is checked first; rows beyond the third
    // are ignored.
    if (table->Rows.size() < 3) {
        MissingRows(*table,
                    "expected at least 3 game-state rows, found " + std::to_string(table->Rows.size()));
    }
    // All three values are read into locals before any is published, so a bad value in a later row
    // cannot leave the cached flags half updated.
    bool gameClear = table->Rows[0].GetInt("value1") != 0;
    int coin = table->Rows[1].GetInt("value1");
    bool review = table->Rows[2].GetInt("value1") != 0;
    CurrentState::GameClear = gameClear;
    CurrentState::Coin = coin;
    CurrentState::Review = review;
}

// Only reads, and returns what WriteSectionEventRows has to delete and insert. A zero
// mustDeleteTileId means no extra key.
DBManager::EventInstall DBManager::ReadSectionEventRows(int mustDeleteTileId) {
    const int section = DataManager::LoadData.LastGameSection;
    const bool chinese = DataManager::LoadDataOnDLC.Language == "CH";

    EventInstall plan;
    SqliteDatabase origin(ConstUtil::Game::ORIGIN_DB_NAME);
    auto flow = origin.ExecuteQuery(SELECT_EVENT_FLOW, {section});
    // With no rows but an extra key to delete, the plan goes on with that one key and no inserts,
    // so the write only deletes.
    if (!flow || (flow->Rows.empty() && mustDeleteTileId == 0)) {
        return plan;
    }

    // Consecutive rows of one event are named once; the same key further on is named again.
    if (mustDeleteTileId != 0) {
        plan.staleKeys.push_back(mustDeleteTileId);
    }
    int previousId = 0;
    for (const DataRow& row : flow->Rows) {
        int eventId = row.GetInt("eventId");
        // The test for an empty list lets a first row with key 0 be named even though previousId
        // starts at 0. With an extra key 50 and rows 10, 10, 11, 10 the list becomes 50, 10, 11,
        // 10.
        if (!plan.staleKeys.empty() && eventId == previousId) {
            continue;
        }
        plan.staleKeys.push_back(eventId);
        previousId = eventId;
    }

    // Read every row before writing, so a bad value changes nothing.
    plan.inserts.reserve(flow->Rows.size());
    for (const DataRow& row : flow->Rows) {
        // The values follow the column order of the insert into CurrentEvent; the language only
        // decides which pair of text columns fills the last two.
        plan.inserts.push_back({row.GetInt("eventId"), row.GetInt("mapId"), row.GetInt("orderId"),
                                row.GetInt("eventType"),
                                row.GetString(chinese ? "eventCommandCH" : "eventCommand"),
                                row.GetString(chinese ? "mainTextCH" : "mainText")});
    }
    return plan;
}

// Needs an open transaction, because it deletes the old rows before inserting the new ones. An
// empty key list means the plan has no inserts either.
void DBManager::WriteSectionEventRows(SqliteDatabase& tx, const EventInstall& plan) {
    if (plan.staleKeys.empty()) {
        return;
    }
    DeleteRowsOf(tx, DELETE_CURRENT_EVENT_PREFIX, EVENT_ID_COLUMN,
                 DbParams(plan.staleKeys.begin(), plan.staleKeys.end()));
    for (const DbParams& values : plan.inserts) {
        tx.ExecuteNonQueryEx(INSERT_CURRENT_EVENT, values);
    }
}

// Collects an id for each row but an insert only for those that are to exist afterwards. The
// section is set before the query, so it is valid even when no rows come back.
DBManager::MapObjInstall DBManager::ReadSectionMapObjRows() {
    MapObjInstall plan;
    plan.section = DataManager::LoadData.LastGameSection;
    SqliteDatabase origin(ConstUtil::Game::ORIGIN_DB_NAME);
    auto flow = origin.ExecuteQuery(SELECT_MAP_OBJ_FLOW, {plan.section});
    if (!flow) {
        return plan;
    }
    for (const DataRow& row : flow->Rows) {
        plan.ids.emplace_back(row.GetInt("objId"));
        // For object 7 of type 1 and object 8 of type 4, ids holds 7 and 8 but inserts only 7, so
        // object 8 is deleted and not put back.
        if (row.GetInt("objType") == 4) {
            continue; // a removal marker only deletes
        }
        plan.inserts.push_back({row.GetInt("objId"), row.GetInt("mapId"), row.GetInt("posX"),
                                row.GetInt("posY"), row.GetInt("objType"), row.GetInt("objNameId"),
                                row.GetInt("rotate"), row.GetInt("aiType"), row.GetInt("moveX"),
                                row.GetInt("moveY"), row.GetInt("delPoint")});
    }
    return plan;
}

void DBManager::WriteSectionMapObjRows(SqliteDatabase& tx, const MapObjInstall& plan) {
    // Runs ahead of the empty check, because objects can expire in a section that brings no object
    // rows of its own. It also precedes the inserts, so it acts only on rows from before this
    // install.
    tx.ExecuteNonQueryEx(DELETE_EXPIRED_MAP_OBJ, {plan.section});
    if (plan.ids.empty()) {
        return;
    }
    DeleteRowsOf(tx, DELETE_CURRENT_MAP_OBJ_PREFIX, OBJ_ID_COLUMN, plan.ids);
    for (const DbParams& values : plan.inserts) {
        tx.ExecuteNonQueryEx(INSERT_CURRENT_MAP_OBJ, values);
    }
}

// Installs the event rows alone, without recording a play position. An empty result means that
// nothing was written.
std::vector<int> DBManager::InstallSectionEventRows(int mustDeleteTileId) {
    const EventInstall plan = ReadSectionEventRows(mustDeleteTileId);
    if (plan.staleKeys.empty()) {
        return {};
    }
    SqliteDatabase working(ConstUtil::Game::DB_NAME);
    if (Unusable(working)) {
        return {};
    }
    working.RunTransaction([&](SqliteDatabase& tx) { WriteSectionEventRows(tx, plan); });
    return plan.staleKeys;
}

// Opens the transaction even for a plan without rows, since the expired objects still have to be
// dropped.
void DBManager::InstallSectionMapObjRows() {
    const MapObjInstall plan = ReadSectionMapObjRows();
    SqliteDatabase working(ConstUtil::Game::DB_NAME);
    if (Unusable(working)) {
        return;
    }
    working.RunTransaction([&](SqliteDatabase& tx) { WriteSectionMapObjRows(tx, plan); });
}

// Rows of earlier sections stay unless they have expired or share a key with the new ones.
std::vector<int> DBManager::InstallSection(int mustDeleteTileId) {
    return InstallRows(mustDeleteTileId, false);
}

// Passes no extra key, since both tables are emptied first and no single leftover event needs
// naming.
std::vector<int> DBManager::InstallFreshSection() {
    return InstallRows(0, true);
}

// Both plans are complete before the working database is opened, so a bad origin row throws while
// the old tables are still untouched.
std::vector<int> DBManager::InstallRows(int mustDeleteTileId, bool fresh) {
    const EventInstall events = ReadSectionEventRows(mustDeleteTileId);
    const MapObjInstall objects = ReadSectionMapObjRows();
    SqliteDatabase working(ConstUtil::Game::DB_NAME);
    if (Unusable(working)) {
        return {};
    }
    // This one copy is both recorded and adopted, so the database row and the live position carry
    // the same values under the same stamp.
    const SaveData position = DataManager::LoadData;
    int stamp = 0;
    // One commit: a kill leaves the old tables and position or the new section's, never half of each
    // (and never empty tables for a new game).
    working.RunTransaction([&](SqliteDatabase& tx) {
        // The emptying has to come before the two writes, or it would remove the rows they
        // install.
        if (fresh) {
            tx.ExecuteNonQueryEx(CLEAR_CURRENT_MAP_OBJ);
            tx.ExecuteNonQueryEx(CLEAR_CURRENT_EVENT);
        }
        WriteSectionEventRows(tx, events);
        WriteSectionMapObjRows(tx, objects);
        stamp = CommittedPosition::Record(tx, position);
    });
    // Outside the transaction on purpose: a rollback throws past this line, and the live position
    // and its stamp stay as they were.
    CommittedPosition::Adopt(stamp, position);
    return events.staleKeys;
}

// Leaves both tables empty and installs nothing; InstallFreshSection empties and refills them in a
// single commit.
void DBManager::ClearCurrentTables() {
    SqliteDatabase working(ConstUtil::Game::DB_NAME);
    if (Unusable(working)) {
        return;
    }
    working.RunTransaction([](SqliteDatabase& tx) {
        tx.ExecuteNonQueryEx(CLEAR_CURRENT_MAP_OBJ);
        tx.ExecuteNonQueryEx(CLEAR_CURRENT_EVENT);
    });
}
