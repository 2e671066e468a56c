#pragma once
// Makes the map's component types available to scene files and adds the map to the state dump.

/// Registers "MapManager" and "MapBox" with their fields, and the "map" state-dump section.
void RegisterMapComponents();
