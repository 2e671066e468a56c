#pragma once
// Event commands that walk, place, slide and turn the characters and objects of the map.
#include <string>

class EventManager;

/// Codes 2, 14, 18, 19, 24, 25: "obj:a:b:speed[:any]". `SPmode` 0 waits for the arrival, 1 continues at
/// once, 2 and 3 as 0 and 1 with the facing kept; `relative` takes (a, b) relative to the object.
void AddMoveEvent(EventManager& events, int key, int order, const std::string& cmd, int SPmode,
                  bool relative);
/// Code 20: "x:y" places the player, "obj:x:y" the object; other field counts do nothing.
void AddImmediatelyMove(EventManager& events, int key, int order, const std::string& cmd);
/// Code 23: "obj/step/step/...": the object runs the step list while the event goes on.
void AddSeriesMoveEvent(EventManager& events, int key, int order, const std::string& cmd);
/// Code 28: "obj:dx:dy:seconds": slides the object's picture off its cell while the event goes on.
void AddExtraMoveEvent(EventManager& events, int key, int order, const std::string& cmd);
/// Codes 9 and 26: "obj:facing": turns to a facing, or (relative) a quarter or half turn.
void AddRotateEvent(EventManager& events, int key, int order, const std::string& cmd, bool relative);
