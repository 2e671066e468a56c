#pragma once
// Named sorting layers of world sprites, drawn in the order listed.
#include <string>
#include <string_view>
#include <vector>

namespace vz::SortingLayers {

/// Replaces the list (back to front); "Default" is added when missing.
void Set(std::vector<std::string> namesBackToFront);
const std::vector<std::string>& Names();
/// Position of a name in the list; an unknown name counts as "Default" (logged once).
int IndexOf(std::string_view name);

} // namespace vz::SortingLayers
