#pragma once
// The tables of both database files. The scenario builder and the test fixtures create them from
// here, so the game, the tools and the tests agree on one format.
namespace DbSchema {

/// Tables of the pristine scenario copy.
inline constexpr const char* ORIGIN_TABLES = R"sql(
CREATE TABLE EventFlow (gameSection INTEGER NOT NULL, eventId INTEGER NOT NULL, mapId INTEGER NOT NULL,
  orderId INTEGER NOT NULL, eventType INTEGER NOT NULL, eventCommand TEXT, mainText TEXT,
  eventCommandCH TEXT, mainTextCH TEXT);
CREATE INDEX EventFlowBySection ON EventFlow (gameSection);
CREATE TABLE MapObjFlow (gameSection INTEGER NOT NULL, objId INTEGER NOT NULL, mapId INTEGER NOT NULL,
  posX INTEGER NOT NULL, posY INTEGER NOT NULL, objType INTEGER NOT NULL, objNameId INTEGER NOT NULL,
  rotate INTEGER NOT NULL, aiType INTEGER NOT NULL, moveX INTEGER NOT NULL, moveY INTEGER NOT NULL,
  delPoint INTEGER NOT NULL);
CREATE INDEX MapObjFlowBySection ON MapObjFlow (gameSection);
CREATE TABLE MapMoveEvent (entranceId INTEGER NOT NULL, mapId INTEGER NOT NULL, posX INTEGER NOT NULL,
  posY INTEGER NOT NULL, rotate INTEGER NOT NULL);
)sql";

/// Tables of the working copy (the slot snapshot tables are made by the first save of a slot).
inline constexpr const char* WORKING_TABLES = R"sql(
CREATE TABLE CurrentEvent (id INTEGER PRIMARY KEY, eventId INTEGER, mapId INTEGER, orderId INTEGER,
  eventType INTEGER, eventCommand TEXT, mainText TEXT);
CREATE INDEX CurrentEventByKey ON CurrentEvent (eventId);
CREATE TABLE CurrentMapObj (id INTEGER PRIMARY KEY, objId INTEGER, mapId INTEGER, posX INTEGER,
  posY INTEGER, objType INTEGER, objNameId INTEGER, rotate INTEGER, aiType INTEGER, moveX INTEGER,
  moveY INTEGER, delSection INTEGER);
CREATE INDEX CurrentMapObjByObject ON CurrentMapObj (objId);
CREATE TABLE ObjName (objNameId INTEGER PRIMARY KEY, fileName TEXT, chrName TEXT);
CREATE TABLE SaveSlot (id INTEGER PRIMARY KEY, useData INTEGER, titleText TEXT, dateText TEXT,
  lastGameSection INTEGER, lastGameChapter INTEGER, lastPlayerX INTEGER, lastPlayerY INTEGER,
  lastMapId INTEGER, lastRotate INTEGER, lastShape INTEGER, lastMusic INTEGER, isInterlude INTEGER,
  lastElevatorState INTEGER);
CREATE TABLE GameState (id INTEGER PRIMARY KEY, value1 INTEGER);
)sql";

/// The empty slots and cleared flags of a first working copy.
inline constexpr const char* WORKING_INITIAL_ROWS = R"sql(
INSERT INTO SaveSlot VALUES (0, 0, '', '', 0, 1, 5, 5, 109, 0, 0, -1, 0, 0);
INSERT INTO SaveSlot VALUES (1, 0, '', '', 0, 1, 5, 5, 109, 0, 0, -1, 0, 0);
INSERT INTO SaveSlot VALUES (2, 0, '', '', 0, 1, 5, 5, 109, 0, 0, -1, 0, 0);
INSERT INTO SaveSlot VALUES (3, 0, '', '', 0, 1, 5, 5, 109, 0, 0, -1, 0, 0);
INSERT INTO SaveSlot VALUES (4, 0, '', '', 0, 1, 5, 5, 109, 0, 0, -1, 0, 0);
INSERT INTO SaveSlot VALUES (5, 0, '', '', 0, 1, 5, 5, 109, 0, 0, -1, 0, 0);
INSERT INTO SaveSlot VALUES (6, 0, '', '', 0, 1, 5, 5, 109, 0, 0, -1, 0, 0);
INSERT INTO SaveSlot VALUES (7, 0, '', '', 0, 1, 5, 5, 109, 0, 0, -1, 0, 0);
INSERT INTO GameState VALUES (0, 0);
INSERT INTO GameState VALUES (1, 0);
INSERT INTO GameState VALUES (2, 0);
INSERT INTO GameState VALUES (3, 0);
)sql";

} // namespace DbSchema
