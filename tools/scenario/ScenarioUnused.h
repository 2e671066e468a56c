#pragma once
// What nothing reaches: templates, pictures and sound effects that no scene, template or story row
// names, and story rows that can never run. For authors tidying up; nothing here fails a build.
#include "scenario/ScenarioReferences.h"
#include "scenario/ScenarioSource.h"

#include <filesystem>
#include <string>
#include <vector>

namespace scenario {

/// One line per thing nothing reaches, "path: what". `built` is the folder of generated pictures and
/// sounds (build/assets); empty to leave those out.
std::vector<std::string> Unused(const Scenario& scenario, const AssetFolders& folders,
                                const std::filesystem::path& built);

} // namespace scenario
