#pragma once
// Event commands that change the map itself: its grid, its pictures and the elevator's floors.
#include <string>

class EventManager;

/// Code 29: "x:y:value[:any]": sets a grid cell; with a fourth field also puts an entrance marker there.
void AddLayerSetEvent(EventManager& events, int key, int order, const std::string& cmd);
/// Code 30: 0 the map picture 36, 1 to 9 map part n - 1, 10 removes the map parts; others nothing.
void AddChangeMapImageSetEvent(EventManager& events, int key, int order, int n);
/// Code 31: the elevator state (which floors the floor selection offers).
void AddControlElevatorEvent(EventManager& events, int key, int order, int state);
