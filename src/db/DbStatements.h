#pragma once
// Every statement the game runs on its two databases. Values are bound in the order of the "?"
// placeholders; only slot numbers (0 to 7, checked by the caller) are formatted into table names.
#include <fmt/format.h>

#include <string>

namespace DbStatements {

// Section install (flow tables of the pristine copy into the working tables).
inline constexpr const char* SELECT_EVENT_FLOW = "SELECT * FROM EventFlow WHERE gameSection == ?;";
inline constexpr const char* DELETE_CURRENT_EVENT_PREFIX = "DELETE FROM CurrentEvent WHERE ";
inline constexpr const char* EVENT_ID_COLUMN = "eventId";
/// eventId, mapId, orderId, eventType, eventCommand, mainText.
inline constexpr const char* INSERT_CURRENT_EVENT =
    "INSERT INTO CurrentEvent VALUES (null, ?, ?, ?, ?, ?, ?);";
inline constexpr const char* SELECT_EVENTS_OF_KEY =
    "SELECT eventType, eventCommand, mainText FROM CurrentEvent WHERE eventId == ? AND (mapId == 0 OR mapId "
    "== "
    "?) ORDER BY orderId ASC;";
inline constexpr const char* DELETE_EXPIRED_MAP_OBJ = "DELETE FROM CurrentMapObj WHERE delSection <?;";
inline constexpr const char* SELECT_MAP_OBJ_FLOW = "SELECT * FROM MapObjFlow WHERE gameSection == ?;";
inline constexpr const char* DELETE_CURRENT_MAP_OBJ_PREFIX = "DELETE FROM CurrentMapObj WHERE ";
inline constexpr const char* OBJ_ID_COLUMN = "objId";
/// objId, mapId, posX, posY, objType, objNameId, rotate, aiType, moveX, moveY, delSection.
inline constexpr const char* INSERT_CURRENT_MAP_OBJ =
    "INSERT INTO CurrentMapObj VALUES (null, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);";
inline constexpr const char* SELECT_MAP_MOVE = "SELECT * FROM MapMoveEvent WHERE entranceId == ?;";
inline constexpr const char* SELECT_MAP_OBJECTS_OF_MAP =
    "SELECT * FROM CurrentMapObj a LEFT OUTER JOIN ObjName b ON a.objNameId = b.objNameId WHERE mapId == ?;";
inline constexpr const char* CLEAR_CURRENT_MAP_OBJ = "DELETE FROM CurrentMapObj WHERE 1;";
inline constexpr const char* CLEAR_CURRENT_EVENT = "DELETE FROM CurrentEvent WHERE 1;";
/// Values bound to one IN list at most; longer lists run as several statements in one transaction.
inline constexpr size_t MAX_IN_VALUES = 500;

// Save slots.
inline constexpr const char* SELECT_ALL_SAVE_SLOTS = "SELECT * FROM SaveSlot WHERE id >= 0 ORDER BY id ASC;";
inline constexpr const char* SELECT_SAVE_SLOT = "SELECT * FROM SaveSlot WHERE id == ?;";
/// useData, titleText, dateText, lastGameSection, lastGameChapter, lastPlayerX, lastPlayerY, lastMapId,
/// lastRotate, lastShape, lastMusic, isInterlude, lastElevatorState, then the slot id.
inline constexpr const char* UPDATE_SAVE_SLOT =
    "UPDATE SaveSlot SET useData = ?, titleText = ?, dateText = ?, lastGameSection = ?, lastGameChapter = ?, "
    "lastPlayerX = ?, lastPlayerY = ?, lastMapId = ?, lastRotate = ?, lastShape = ?, lastMusic = ?, "
    "isInterlude = ?, lastElevatorState = ? WHERE id = ?;";
inline constexpr const char* COUNT_SLOT_EVENT_TABLE =
    "SELECT COUNT(*) FROM sqlite_master WHERE type='table' and name='Slot{0}Event';";
inline constexpr const char* COUNT_SLOT_MAP_OBJ_TABLE =
    "SELECT COUNT(*) FROM sqlite_master WHERE type='table' and name='Slot{0}MapObj';";
inline constexpr const char* COUNT_COLUMN = "COUNT(*)";
inline constexpr const char* DROP_SLOT_EVENT_TABLE = "DROP TABLE Slot{0}Event;";
inline constexpr const char* DROP_SLOT_MAP_OBJ_TABLE = "DROP TABLE Slot{0}MapObj;";
inline constexpr const char* CREATE_SLOT_EVENT_TABLE =
    "CREATE TABLE Slot{0}Event AS SELECT * FROM CurrentEvent;";
inline constexpr const char* CREATE_SLOT_MAP_OBJ_TABLE =
    "CREATE TABLE Slot{0}MapObj AS SELECT * FROM CurrentMapObj;";
inline constexpr const char* SELECT_SLOT_EVENT_TABLE = "SELECT * FROM Slot{0}Event WHERE 1;";
inline constexpr const char* SELECT_SLOT_MAP_OBJ_TABLE = "SELECT * FROM Slot{0}MapObj WHERE 1;";

// Global flags.
inline constexpr const char* SELECT_GAME_STATE = "SELECT * FROM GameState WHERE id <= 3 ORDER BY id ASC;";
/// value1, then id.
inline constexpr const char* UPDATE_GAME_STATE = "UPDATE GameState SET value1 = ? WHERE id = ?;";

/// A slot statement with its slot number in the table name.
inline std::string ForSlot(const char* statement, int slot) {
    return fmt::format(fmt::runtime(statement), slot);
}

/// prefix + "column IN (?, ?, …);" with `count` placeholders (0 < count ≤ MAX_IN_VALUES).
inline std::string InList(const char* prefix, const char* column, size_t count) {
    std::string sql = prefix;
    sql += column;
    sql += " IN (";
    for (size_t i = 0; i < count; ++i) {
        sql += i > 0 ? ", ?" : "?";
    }
    sql += ");";
    return sql;
}

} // namespace DbStatements
