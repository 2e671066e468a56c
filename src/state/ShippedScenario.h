#pragma once
// A rebuilt or updated story reaching a data folder that already holds an older one: the pristine copy
// of the flow tables and the working copy's object names follow the shipped databases, as a game
// update would bring them; the save slots, flags and current tables are left as they are.
namespace ShippedScenario {

/// Compares the data folder's pristine copy with the shipped one; when they differ, replaces it and the
/// working database's object names (one transaction). True when something was refreshed.
bool RefreshIfChanged();

} // namespace ShippedScenario
