#pragma once
// Start-up check of a database file in the data folder: a damaged copy (not a database, truncated, tables
// missing) is moved aside, so the player's data stays recoverable, and a fresh copy comes from the assets.
#include <filesystem>
#include <string>
#include <vector>

namespace DatabaseCheck {

/// Tables the game cannot do without, per file.
const std::vector<std::string>& WorkingTables();
const std::vector<std::string>& OriginTables();

/// Why the file at `path` cannot serve (SQLite's quick check, then `tables`); empty when it is sound.
std::string Problem(const std::filesystem::path& path, const std::vector<std::string>& tables);

/// Checks the data-folder copy of `dbName`; when damaged, moves it (and its journal) aside as
/// `<name>.broken-<timestamp>` and copies a fresh one from the assets. Returns the name the damaged
/// copy was kept under, or an empty path when the copy is sound or absent.
std::filesystem::path RepairIfDamaged(const std::string& dbName, const std::vector<std::string>& tables);

} // namespace DatabaseCheck
