#pragma once
// Finds broken scenario data that the game would meet only in play.
#include "scenario/ScenarioReferences.h"
#include "scenario/ScenarioSource.h"

#include <filesystem>
#include <string>
#include <vector>

namespace scenario {

/// Problems that make a database unusable (duplicate keys); the builder refuses to write with them.
std::vector<std::string> StructuralErrors(const Scenario& scenario);

/// Everything else worth an author's attention: missing entrance rows, texts with double quotes,
/// command parameters that cannot be read, unknown object kinds. `levelsDir` holds the map files
/// (<map id>.tmx) whose entrance cells need a MapMoveEvent row; empty to skip that check.
std::vector<std::string> CheckScenario(const Scenario& scenario, const std::filesystem::path& levelsDir);
/// The same, and the references of every row into the map files and templates of `folders`, the cells
/// rows name and the ways into every map. Faults at one row come as one finding; rows nothing uses go
/// to `warnings` when given.
std::vector<std::string> CheckScenario(const Scenario& scenario, const AssetFolders& folders,
                                       std::vector<std::string>* warnings = nullptr);

/// Findings at the same "file:line" folded into one: the first says what is wrong there, the others
/// follow it on the same line.
std::vector<std::string> OneFindingPerRow(const std::vector<std::string>& findings);

} // namespace scenario
