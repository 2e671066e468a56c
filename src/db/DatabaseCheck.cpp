/*
 * Judges whether a SQLite file in the data folder can serve the game, and replaces it when it
 * cannot. RulesFromSchema derives the expected tables and columns from the DbSchema scripts, so a
 * schema change carries over into the check. Examine locks the file, runs the quick check and
 * compares tables and columns, and closes its connection before it returns. RepairIfDamaged relies
 * on that, because it renames the file before the SqliteDatabase constructor copies a new one.
 */
#include "db/DatabaseCheck.h"

#include "db/DbSchema.h"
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

// SQLite keeps the primary result code in the low byte of an extended one, so the mask also
// catches the variants: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff gives 5, SQLITE_BUSY.
bool IsBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// The first column of every row of `sql`; `rc` keeps SQLite's result when it failed (SQLITE_OK if not).
std::vector<std::string> Column(sqlite3* db, const std::string& sql, int& rc, std::string& error) {
    std::vector<std::string> values;
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        rc = sqlite3_extended_errcode(db);
        error = sqlite3_errmsg(db);
        return values;
    }
    // Rows read before a failing step stay in the list, so callers must look at rc before they use
    // the values.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        values.emplace_back(text ? text : "");
    }
    if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    } else {
        rc = sqlite3_extended_errcode(db);
        error = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    return values;
}

// Column names of `table`, in order, as the file declares them.
std::vector<std::string> ColumnsOf(sqlite3* db, const std::string& table, int& rc, std::string& error) {
    std::vector<std::string> names;
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?) ORDER BY cid;", -1, &statement,
                            nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        rc = rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
    }
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    return names;
}

// The rules for `names`, read from a scratch database built from `schema`.
std::vector<TableRule> RulesFromSchema(const char* schema, const std::vector<std::string>& names,
                                       const std::vector<std::string>& exact) {
    // A private in-memory database lets SQLite parse the schema itself; it vanishes with the close
    // below.
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, schema, nullptr, nullptr, nullptr);
    std::vector<TableRule> rules;
    for (const auto& name : names) {
        int rc = SQLITE_OK;
        std::string error;
        TableRule rule{name, ColumnsOf(db, name, rc, error),
                       std::find(exact.begin(), exact.end(), name) != exact.end()};
        rules.push_back(std::move(rule));
    }
    sqlite3_close(db);
    return rules;
}

// What is wrong with the declared columns of one table; empty when they serve.
std::string ColumnProblem(const TableRule& rule, const std::vector<std::string>& declared) {
    // Vector equality checks names, count and order together, so an extra or swapped column fails
    // too.
    if (rule.exact) {
        return declared == rule.columns ? std::string()
                                        : rule.name + " has other columns than the game writes";
    }
    std::string missing;
    // Here extra columns and another order pass. With a rule of a, b, c and a file declaring only
    // a, the text ends in "lacks columns b, c".
    for (const auto& column : rule.columns) {
        if (std::find(declared.begin(), declared.end(), column) == declared.end()) {
            missing += (missing.empty() ? "" : ", ") + column;
        }
    }
    return missing.empty() ? std::string() : rule.name + " lacks columns " + missing;
}

} // namespace

// Built on the first call and then kept. CurrentEvent and CurrentMapObj are exact because their
// INSERT statements give values by position: null plus six values for the seven columns of
// CurrentEvent, null plus eleven for the twelve of CurrentMapObj.
const std::vector<TableRule>& WorkingTables() {
    static const std::vector<TableRule> rules = RulesFromSchema(
        DbSchema::WORKING_TABLES, {"CurrentEvent", "CurrentMapObj", "ObjName", "SaveSlot", "GameState"},
        {"CurrentEvent", "CurrentMapObj"});
    return rules;
}

const std::vector<TableRule>& OriginTables() {
    static const std::vector<TableRule> rules =
        RulesFromSchema(DbSchema::ORIGIN_TABLES, {"EventFlow", "MapObjFlow", "MapMoveEvent"}, {});
    return rules;
}

Finding Examine(const fs::path& path, const std::vector<TableRule>& tables) {
    Finding finding;
    sqlite3* db = nullptr;
    // Read-write, so that a hot journal of an interrupted commit is rolled back as usual first.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        finding.problem = "cannot be opened: " + std::string(db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close_v2(db);
        return finding;
    }
    sqlite3_busy_timeout(db, SqliteDatabase::BUSY_TIMEOUT_MS);
    // Held for the whole check: no other process writes while the file is judged.
    int rc = sqlite3_exec(db, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr);
    std::string error;
    if (rc != SQLITE_OK) {
        // Opening does not read the file yet, so a file that is no database shows up here, as an
        // error of the BEGIN.
        rc = sqlite3_extended_errcode(db);
        error = sqlite3_errmsg(db);
    } else {
        const auto check = Column(db, "PRAGMA quick_check;", rc, error);
        // A sound file answers with the single row "ok"; otherwise the rows describe problems, and
        // the first is enough for the report.
        if (rc == SQLITE_OK && (check.size() != 1 || check[0] != "ok")) {
            finding.problem = "quick check: " + (check.empty() ? std::string("no answer") : check[0]);
        }
        std::vector<std::string> present;
        if (rc == SQLITE_OK && finding.problem.empty()) {
            present = Column(db, "SELECT name FROM sqlite_master WHERE type = 'table';", rc, error);
        }
        std::string missing;
        for (const auto& rule : tables) {
            // A failed query or the first column problem ends the loop, whereas missing tables are
            // gathered, so one report can name several.
            if (rc != SQLITE_OK || !finding.problem.empty()) {
                break;
            }
            if (std::find(present.begin(), present.end(), rule.name) == present.end()) {
                missing += (missing.empty() ? "missing tables: " : ", ") + rule.name;
                continue;
            }
            const auto declared = ColumnsOf(db, rule.name, rc, error);
            if (rc == SQLITE_OK) {
                finding.problem = ColumnProblem(rule, declared);
            }
        }
        if (finding.problem.empty()) {
            finding.problem = missing;
        }
        // Nothing was written; the rollback just gives up the lock. Its result is not stored in
        // rc, which still holds the outcome of the checks.
        sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        if (IsBusy(rc)) {
            finding.busy = true;
            finding.problem.clear();
        } else {
            finding.problem = error;
        }
    }
    sqlite3_close_v2(db);
    return finding;
}

// A busy file gives an empty text just like a sound one; a caller that must tell them apart needs
// Examine.
std::string Problem(const fs::path& path, const std::vector<TableRule>& tables) {
    return Examine(path, tables).problem;
}

fs::path RepairIfDamaged(const std::string& dbName, const std::vector<TableRule>& tables) {
    const fs::path path = vz::Paths::DataDir() / dbName;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        return {}; // a first start copies it on first use
    }
    const Finding finding = Examine(path, tables);
    if (finding.busy) {
        // Another program (the sqlite3 shell, a backup) holds it: its data is not ours to move.
        vz::Log::Warn("{}: another program holds it; it is not checked at this start", path.string());
        return {};
    }
    if (finding.problem.empty()) {
        return {};
    }
    const fs::path kept = vz::MoveAsideAsBroken(path);
    if (kept.empty()) {
        vz::Log::Error("{}: damaged ({}) and it could not be moved aside", path.string(), finding.problem);
        return {};
    }
    // The journal goes with it, under the name SQLite looks for beside the kept file; left here it
    // would be rolled into the fresh copy.
    fs::path journal = path;
    // Appending with += extends the file name itself, game.db to game.db-journal, where / would
    // add a folder level.
    journal += "-journal";
    if (fs::exists(journal, ec)) {
        fs::path keptJournal = kept;
        keptJournal += "-journal";
        fs::rename(journal, keptJournal, ec);
    }
    vz::Log::Error("{}: damaged ({}); kept as {}, a fresh copy replaces it", path.string(), finding.problem,
                   kept.string());
    // The constructor does the copying and opens no connection, so the object can go at once. A
    // failed copy is logged there, and the kept path is still returned.
    SqliteDatabase fresh(dbName, true);
    return kept;
}

} // namespace DatabaseCheck
