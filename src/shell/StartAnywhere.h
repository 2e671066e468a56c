#pragma once
// Starting the main scene at any section, for authors: every section on the story's way there is
// installed in order as the story would have (its events, its objects, the rows the proceeding events
// delete), so the street at section 9 has its people; the lift and the chapter follow the sections'
// rows. Given by `--start SECTION[:MAP:X,Y]` and by the scene's debug start.
#include <optional>
#include <string>
#include <vector>

struct StartRequest {
    int section = 0;
    std::optional<int> map, x, y; // where the player stands; without them, where the story puts them
};

namespace StartAnywhere {

/// Reads "SECTION" or "SECTION:MAP:X,Y"; nothing for anything else.
std::optional<StartRequest> Parse(const std::string& text);

/// The request the next main scene starts with (taken once).
void Request(const StartRequest& start);
std::optional<StartRequest> Take();

/// The sections from a story start (section 0, or a section nothing leads to) to `section`, each with
/// the event that moves the story on into it; empty when no route leads there.
struct Step {
    int section;
    int byEvent; // 0 for the start
};
std::vector<Step> Route(int section);

/// Installs the route's sections into the current tables and sets the play position (section, map,
/// cell, chapter, lift) as a new game would start there. False, with a log line, when there is no route.
bool Install(const StartRequest& start);

} // namespace StartAnywhere
