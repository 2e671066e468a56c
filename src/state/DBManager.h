#pragma once
// Moves play data between the working database and the play state: save slots, global flags and the
// rows a new story section brings. Free of scene code so the map, menus and events can all call it.
#include "db/DbValue.h"
#include "db/IMapObjectSource.h"
#include "state/SaveData.h"

#include <optional>
#include <string>
#include <vector>

class SqliteDatabase;

/// A save slot's summary row: what the slot list shows and where play resumes from it.
struct SaveSlotRecord {
    int useData = 1; // 1: the slot holds a save
    std::string titleText;
    std::string dateText;
    int lastGameSection = 0;
    int lastGameChapter = 0;
    int lastPlayerX = 0;
    int lastPlayerY = 0;
    int lastMapId = 0;
    int lastRotate = 0;
    int lastShape = 0;
    int lastMusic = 0;
    bool isInterlude = false;
    int lastElevatorState = 0;
};

class DBManager {
public:
    /// `mapObjects` is read by saves; without one a save writes no object rows.
    explicit DBManager(const IMapObjectSource* mapObjects = nullptr) : mapObjects_(mapObjects) {}
    void SetMapObjectSource(const IMapObjectSource* mapObjects) { mapObjects_ = mapObjects; }

    /// Fills the slot captions of the play state from the used slots.
    void LoadSaveSlotTextData();
    /// Saves into slot `id` (0 to 7) as one transaction with the play position (the player where the
    /// save found them), then updates the slot captions and writes the play position. False (logged)
    /// when the working copy could not be prepared; a failing statement throws.
    bool WriteSaveSlotData(int id, const SaveSlotRecord& slot);
    /// The same with the row's values in the order of its columns.
    bool WriteSaveSlotData(int id, int useData, const std::string& titleText, const std::string& dateText,
                           int lastGameSection, int lastGameChapter, int lastPlayerX, int lastPlayerY,
                           int lastMapId, int lastRotate, int lastShape, int lastMusic, int isInterlude,
                           int lastElevatorState);
    /// Replaces both current tables by the slot's snapshots as one transaction; a slot not in use does
    /// nothing. False (logged) when the working copy could not be prepared.
    bool ReadAndCopySaveData(int id);
    /// Copies the slot's summary row into the play position; no row throws std::out_of_range. False
    /// (logged) when the working copy could not be prepared.
    bool ReadSaveSlotData(int id);
    /// A whole load: the slot's snapshots into the current tables and its summary as the play position,
    /// in one transaction, then the play position is written. A slot not in use, or a failure (thrown),
    /// changes nothing. False (logged) when the working copy could not be prepared.
    bool LoadSlot(int id);
    /// Stores global flag `id` (0 to 3) and its cached copy in the play state.
    void WriteGameState(int id, int value1);
    /// Loads the cached flags (rows 0, 1, 2 by position); fewer rows throw std::out_of_range.
    void ReadGameState();

    /// Installs the event rows of the current section into CurrentEvent as one transaction, in the
    /// current language. Returns the event keys whose loaded node arrays are now stale, in statement order.
    std::vector<int> InstallSectionEventRows(int mustDeleteTileId);
    /// Drops expired objects and installs the object rows of the current section as one transaction.
    void InstallSectionMapObjRows();
    /// A section change: the event rows and the object rows of the current section, and the play
    /// position, in one transaction; then the play position is written. Returns the stale event keys.
    std::vector<int> InstallSection(int mustDeleteTileId);
    /// A new game: empties both current tables and installs the current section's event and object rows,
    /// with the play position, all in one transaction; then the play position is written. Returns the
    /// event keys whose node arrays are stale.
    std::vector<int> InstallFreshSection();
    /// Empties both current tables in one transaction.
    void ClearCurrentTables();

private:
    struct EventInstall {
        std::vector<int> staleKeys; // in delete order; empty when nothing changes
        std::vector<DbParams> inserts;
    };
    struct MapObjInstall {
        int section = 0;
        DbParams ids;
        std::vector<DbParams> inserts;
    };
    static EventInstall ReadSectionEventRows(int mustDeleteTileId);
    static void WriteSectionEventRows(SqliteDatabase& tx, const EventInstall& plan);
    static MapObjInstall ReadSectionMapObjRows();
    static void WriteSectionMapObjRows(SqliteDatabase& tx, const MapObjInstall& plan);
    /// The section's rows (after emptying both tables when `fresh`) and the play position, one commit.
    std::vector<int> InstallRows(int mustDeleteTileId, bool fresh);
    /// The slot's summary over the live play position; nullopt when the working copy is unusable.
    static std::optional<SaveData> ReadSlotSummary(int id);

    const IMapObjectSource* mapObjects_;
};
