#pragma once
// Start-up check of a database file in the data folder: a damaged copy (not a database, truncated, tables
// or columns missing) is moved aside, so the player's data stays recoverable, and a fresh copy comes from
// the assets. A copy that another process holds is busy, not damaged: it is waited for, then left alone.
#include <filesystem>
#include <string>
#include <vector>

namespace DatabaseCheck {

/// A table the game cannot do without, with the columns it reads or writes.
struct TableRule {
    std::string name;
    std::vector<std::string> columns;
    /// Rows go in by position (INSERT … VALUES): the columns must be exactly these, in this order.
    bool exact = false;
};

/// The rules of each file, taken from the schema the scenario builder writes.
const std::vector<TableRule>& WorkingTables();
const std::vector<TableRule>& OriginTables();

struct Finding {
    /// Another process held the file for longer than the busy timeout; nothing could be judged.
    bool busy = false;
    /// Why the file cannot serve; empty when it is sound (or busy).
    std::string problem;
};

/// Examines the file at `path` under an exclusive lock: SQLite's quick check, then `tables`.
Finding Examine(const std::filesystem::path& path, const std::vector<TableRule>& tables);
/// Examine(…).problem.
std::string Problem(const std::filesystem::path& path, const std::vector<TableRule>& tables);

/// Checks the data-folder copy of `dbName`; when damaged, moves it (and its journal) aside as
/// `<name>.broken-<timestamp>` and copies a fresh one from the assets. Returns the name the damaged
/// copy was kept under, or an empty path when the copy is sound, busy or absent.
std::filesystem::path RepairIfDamaged(const std::string& dbName, const std::vector<TableRule>& tables);

} // namespace DatabaseCheck
