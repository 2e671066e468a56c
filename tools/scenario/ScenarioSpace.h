#pragma once
// Checks of the story against its maps: every cell a row names lies on the floor of its map, no floor
// cell on a map's edge opens the outer wall, every map the story plays on can be entered, and the
// entrance and object-name rows that nothing uses (warnings).
#include "scenario/MapFileCheck.h"
#include "scenario/ScenarioSource.h"

#include <string>
#include <vector>

namespace scenario {

struct SpaceFindings {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

SpaceFindings CheckSpace(const Scenario& scenario, const MapFileFacts& maps);

/// The map an event row plays on: its mapId, the map of an entry event, or the one map its object is
/// placed on; 0 when that cannot be told.
int MapOfEvent(const EventRow& r, const Scenario& scenario);

} // namespace scenario
