/*
 * Decides whether a database file can be used and replaces a damaged one. RepairIfDamaged asks
 * Problem for a reason, where an empty string means sound, and only then moves the file and its
 * journal aside and copies the asset again. Problem runs SQLite's own check first and looks for
 * the required tables only if that passes.
 */
#include "db/DatabaseCheck.h"

#include "db/SqliteDatabase.h"
#include "engine/core/Log.h"
#include "engine/platform/BrokenFile.h"
#include "engine/platform/Paths.h"

#include <sqlite3.h>

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace DatabaseCheck {
namespace {

// Runs `sql` and returns its first column of every row; `error` holds SQLite's message on failure.
std::vector<std::string> Column(sqlite3* db, const char* sql, std::string& error) {
    std::vector<std::string> values;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return values;
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        // SQLite returns a null pointer for NULL, which a string cannot be built from.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        values.emplace_back(text ? text : "");
    }
    // The loop also ends on an error. Rows read before it are still returned, so the caller has to
    // look at error.
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    return values;
}

} // namespace

const std::vector<std::string>& WorkingTables() {
    // The slot snapshot tables are left out, since they exist only after a slot's first save.
    static const std::vector<std::string> tables = {"CurrentEvent", "CurrentMapObj", "ObjName", "SaveSlot",
                                                    "GameState"};
    return tables;
}

const std::vector<std::string>& OriginTables() {
    static const std::vector<std::string> tables = {"EventFlow", "MapObjFlow", "MapMoveEvent"};
    return tables;
}

std::string Problem(const fs::path& path, const std::vector<std::string>& tables) {
    sqlite3* db = nullptr;
    // Read-write, so that a hot journal of an interrupted commit is rolled back as usual first.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::string reason = db ? sqlite3_errmsg(db) : "out of memory";
        // A failed open can still hand back a connection that must be closed, after its message
        // has been copied.
        sqlite3_close_v2(db);
        return "cannot be opened: " + reason;
    }
    std::string error;
    const auto check = Column(db, "PRAGMA quick_check;", error);
    std::string problem;
    if (!error.empty()) {
        problem = error;
    } else if (check.size() != 1 || check[0] != "ok") {
        // A sound file answers with the single row "ok"; otherwise the first row describes the
        // damage.
        problem = "quick check: " + (check.empty() ? std::string("no answer") : check[0]);
    } else {
        const auto present = Column(db, "SELECT name FROM sqlite_master WHERE type = 'table';", error);
        for (const auto& table : tables) {
            if (std::find(present.begin(), present.end(), table) == present.end()) {
                // Without SaveSlot and GameState the text becomes "missing tables: SaveSlot,
                // GameState".
                problem += (problem.empty() ? "missing tables: " : ", ") + table;
            }
        }
        // A failed query would make tables look missing, so its error replaces that list.
        if (!error.empty()) {
            problem = error;
        }
    }
    // Closed before returning, so that the caller can move the file.
    sqlite3_close_v2(db);
    return problem;
}

fs::path RepairIfDamaged(const std::string& dbName, const std::vector<std::string>& tables) {
    const fs::path path = vz::Paths::DataDir() / dbName;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        return {}; // a first start copies it on first use
    }
    const std::string problem = Problem(path, tables);
    if (problem.empty()) {
        return {};
    }
    const fs::path kept = vz::MoveAsideAsBroken(path);
    // Nothing is copied when the move fails, so the damaged file is not overwritten.
    if (kept.empty()) {
        vz::Log::Error("{}: damaged ({}) and it could not be moved aside", path.string(), problem);
        return {};
    }
    // The journal goes with it, under the name SQLite looks for beside the kept file; left here it
    // would be rolled into the fresh copy.
    fs::path journal = path;
    journal += "-journal";
    if (fs::exists(journal, ec)) {
        fs::path keptJournal = kept;
        keptJournal += "-journal";
        fs::rename(journal, keptJournal, ec);
    }
    vz::Log::Error("{}: damaged ({}); kept as {}, a fresh copy replaces it", path.string(), problem,
                   kept.string());
    // The constructor does the copying, with true forcing it; no connection is opened.
    SqliteDatabase fresh(dbName, true);
    return kept;
}

} // namespace DatabaseCheck
