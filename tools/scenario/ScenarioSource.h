#pragma once
// The scenario as authored: JSON Lines files, one row per line, read with the file and line of
// every row kept so that the builder and the checker can point at it.
#include <filesystem>
#include <string>
#include <vector>

namespace scenario {

struct SourceLocation {
    std::string file;
    int line = 0;
    std::string Text() const { return file + ":" + std::to_string(line); }
};

struct EventRow {
    SourceLocation at;
    int gameSection = 0, eventId = 0, mapId = 0, orderId = 0, eventType = 0;
    std::string eventCommand, mainText, eventCommandCH, mainTextCH;
    bool hasMainText = false, hasCommandCH = false, hasMainTextCH = false; // written by the author
};

struct MapObjRow {
    SourceLocation at;
    int gameSection = 0, objId = 0, mapId = 0, posX = 0, posY = 0, objType = 0, objNameId = 0, rotate = 0;
    int aiType = 0, moveX = 0, moveY = 0, delPoint = 0;
};

struct MapMoveRow {
    SourceLocation at;
    int entranceId = 0, mapId = 0, posX = 0, posY = 0, rotate = 0;
};

struct ObjNameRow {
    SourceLocation at;
    int objNameId = 0;
    std::string fileName, chrName;
};

struct Scenario {
    std::vector<EventRow> events;
    std::vector<MapObjRow> objects;
    std::vector<MapMoveRow> mapMoves;
    std::vector<ObjNameRow> objNames;
};

/// An object that lives on through every later section.
inline constexpr int NEVER_REMOVED = 99999;

/// Reads `dir`: ObjName.jsonl, MapMoveEvent.jsonl and sections/section-<n>.jsonl.
/// Every problem is appended to `errors` as "file:line: message"; rows with problems are left out.
Scenario LoadScenario(const std::filesystem::path& dir, std::vector<std::string>& errors);

} // namespace scenario
