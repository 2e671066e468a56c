#pragma once
// Checks of what the rows name: objects, templates, maps, entrances, music and sound effects,
// sections and episodes; which sections can be reached; entry events that never end; and the two
// languages and the talk rules of every text.
#include "scenario/ScenarioSource.h"

#include <filesystem>
#include <string>
#include <vector>

namespace scenario {

struct AssetFolders {
    std::filesystem::path levels; // <map id>.tmx
    std::filesystem::path assets; // Prefabs/, Pregabs_bed/
};

/// The section an episode (1 to 30) starts at.
int EpisodeSection(int episode);

/// Sections a proceed of `r` leads to (codes 1, 17, and 4 with a section other than -1).
std::vector<int> ProceedTargets(const EventRow& r);

std::vector<std::string> CheckReferences(const Scenario& scenario, const AssetFolders& folders);
std::vector<std::string> CheckTexts(const Scenario& scenario);

} // namespace scenario
