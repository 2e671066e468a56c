#pragma once
// The story's flow as a Graphviz graph: sections and how proceeds lead from one to the next, the maps
// and the entrances between them, and which maps each section's events play on.
#include "scenario/MapFileCheck.h"
#include "scenario/ScenarioSource.h"

#include <string>

namespace scenario {

/// The DOT text of the graph. `entrancesOfMap` maps a map id to the entrance values painted in it.
std::string StoryGraph(const Scenario& scenario, const std::map<int, std::vector<int>>& entrancesOfMap);

} // namespace scenario
