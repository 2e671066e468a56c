#pragma once
// Makes the map objects' component types available to scene and prefab files.

/// Registers "MapObject", "Character", "Player", "GetTouchPoint" and "MapDemoDirector" with their
/// fields, and the "player" and "objects" state-dump sections.
void RegisterObjectComponents();
