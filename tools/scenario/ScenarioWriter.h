#pragma once
// Writes a scenario into the pristine database and the first working database.
#include "scenario/ScenarioSource.h"

#include <filesystem>
#include <string>

namespace scenario {

/// Writes `outDir`/OriginVirizavo.db and `outDir`/Virizavo.db, each replaced whole or not at all.
/// Returns false with `error` set when a file cannot be written.
bool WriteDatabases(const Scenario& scenario, const std::filesystem::path& outDir, std::string& error);

} // namespace scenario
