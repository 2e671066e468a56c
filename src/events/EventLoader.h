#pragma once
// Moves events between the database and the event engine: installs a new section's events and objects
// into the working tables, reads the events of the map's objects into node arrays, and looks up where
// a map entrance leads.
#include <array>
#include <optional>

class EventManager;
class SqliteDatabase;

namespace EventLoader {

/// Installs the current section's event rows (one transaction) and drops the node arrays they replace;
/// `mustDeleteTileId` (0 for none) is the running event, whose rows are deleted as well.
void ChangeCurrentEventTable(EventManager& events, int mustDeleteTileId);
/// Deletes expired objects and installs the current section's object rows (one transaction).
void ChangeCurrentMapObjTable();
/// A section change: both of the above and the play position in one transaction, then the node arrays
/// they replace are dropped. False (logged) when it failed and nothing changed.
bool ChangeCurrentTables(EventManager& events, int mustDeleteTileId);
/// Loads the events of every object of the map, and the map's entry event, that are not loaded yet.
void UpdateDBEvent(EventManager& events);
/// Loads event `tileId` from the working copy; false when it was loaded already or has no rows. A row
/// whose command text cannot be read stops this event's loading (logged); its earlier nodes stay.
bool SetEventToEventManager(EventManager& events, SqliteDatabase& sqlDB, int tileId);
/// Map id, x, y and facing of the arrival point of entrance `entranceId`; nullopt when it has none.
std::optional<std::array<int, 4>> SelectMapMoveEvent(int entranceId);

} // namespace EventLoader
