/*
 * Builds two SQLite files from a scenario: one with the event, map-object and entrance rows, the
 * other with the initial working rows and the object names. Each is filled through a NewDatabase,
 * which opens a temporary file, keeps the inserts in one transaction and moves the file to its
 * final name in Finish. Errors travel as exceptions up to WriteDatabases, which turns them into
 * its return value; on the way the destructor deletes an unfinished temporary.
 */
#include "scenario/ScenarioWriter.h"

#include "db/DbSchema.h"

#include <sqlite3.h>

#include <stdexcept>
#include <variant>
#include <vector>

namespace scenario {

namespace {

using Value = std::variant<int, std::string>;

// A database file under construction: a temporary beside the target, renamed when complete.
class NewDatabase {
public:
    explicit NewDatabase(std::filesystem::path target) : target_(std::move(target)) {
        temporary_ = target_;
        temporary_ += ".building";
        // A leftover from an interrupted run would be opened as an existing database, and its
        // tables could collide with the new ones.
        std::filesystem::remove(temporary_);
        if (sqlite3_open(temporary_.string().c_str(), &db_) != SQLITE_OK) {
            throw std::runtime_error(temporary_.string() + ": " + sqlite3_errmsg(db_));
        }
        // One transaction spans the whole file; otherwise SQLite would commit each insert on its
        // own, which is much slower.
        Exec("BEGIN");
    }
    ~NewDatabase() {
        // After Finish the handle is null, and closing null does nothing.
        sqlite3_close(db_);
        if (!done_) {
            std::filesystem::remove(temporary_);
        }
    }
    NewDatabase(const NewDatabase&) = delete;
    NewDatabase& operator=(const NewDatabase&) = delete;

    void Exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            std::string text = message ? message : "unknown error";
            sqlite3_free(message);
            throw std::runtime_error(temporary_.string() + ": " + text);
        }
    }

    void Insert(const char* sql, const std::vector<Value>& values) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(temporary_.string() + ": " + sqlite3_errmsg(db_));
        }
        for (size_t i = 0; i < values.size(); ++i) {
            // SQLite numbers parameters from 1, so values[0] goes to the first question mark.
            int index = static_cast<int>(i) + 1;
            if (const int* n = std::get_if<int>(&values[i])) {
                sqlite3_bind_int(statement, index, *n);
            } else {
                const auto& s = std::get<std::string>(values[i]);
                sqlite3_bind_text(statement, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
        }
        int rc = sqlite3_step(statement);
        // Finalized before the result is tested so that the failing path releases the statement
        // too; an open statement would keep sqlite3_close from closing the database.
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE) {
            throw std::runtime_error(temporary_.string() + ": " + sqlite3_errmsg(db_));
        }
    }

    // The order matters: commit, close so that no open handle blocks the rename on Windows, then
    // rename. done_ is set last, so a failed rename still gets its temporary removed.
    void Finish() {
        Exec("COMMIT");
        sqlite3_close(db_);
        db_ = nullptr;
        std::filesystem::rename(temporary_, target_);
        done_ = true;
    }

private:
    std::filesystem::path target_, temporary_;
    sqlite3* db_ = nullptr;
    bool done_ = false;
};

} // namespace

bool WriteDatabases(const Scenario& scenario, const std::filesystem::path& outDir, std::string& error) {
    try {
        std::filesystem::create_directories(outDir);

        NewDatabase origin(outDir / "OriginVirizavo.db");
        origin.Exec(DbSchema::ORIGIN_TABLES);
        for (const EventRow& r : scenario.events) {
            // No column names are given, so the values must follow the column order of the table
            // in DbSchema.
            origin.Insert("INSERT INTO EventFlow VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?);",
                          {r.gameSection, r.eventId, r.mapId, r.orderId, r.eventType, r.eventCommand,
                           r.mainText, r.eventCommandCH, r.mainTextCH});
        }
        for (const MapObjRow& r : scenario.objects) {
            origin.Insert("INSERT INTO MapObjFlow VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);",
                          {r.gameSection, r.objId, r.mapId, r.posX, r.posY, r.objType, r.objNameId, r.rotate,
                           r.aiType, r.moveX, r.moveY, r.delPoint});
        }
        for (const MapMoveRow& r : scenario.mapMoves) {
            origin.Insert("INSERT INTO MapMoveEvent VALUES (?, ?, ?, ?, ?);",
                          {r.entranceId, r.mapId, r.posX, r.posY, r.rotate});
        }
        // The first file is in place from here on, even if building the second one fails.
        origin.Finish();

        NewDatabase working(outDir / "Virizavo.db");
        working.Exec(DbSchema::WORKING_TABLES);
        working.Exec(DbSchema::WORKING_INITIAL_ROWS);
        for (const ObjNameRow& r : scenario.objNames) {
            working.Insert("INSERT INTO ObjName VALUES (?, ?, ?);", {r.objNameId, r.fileName, r.chrName});
        }
        working.Finish();
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

} // namespace scenario
