#pragma once
// Event commands that create, remove and animate the characters and objects of the map.
#include <string>

class EventManager;

/// Code 5: "image": the player's appearance.
void AddChangePlayerImageEvent(EventManager& events, int key, int order, const std::string& cmd);
/// Code 10: "obj:balloon:seconds": shows a balloon over the object while the event goes on.
void AddBalloonAnimEvent(EventManager& events, int key, int order, const std::string& cmd);
/// Code 11: "obj": clears the object's cell and removes it from the map.
void AddDeleteChrEvent(EventManager& events, int key, int order, const std::string& cmd);
/// Code 13: "obj:x:y:file:nameId:name:facing:aiType:moveX:moveY[:bed]": creates a character or object.
void AddCreateNewChrEvent(EventManager& events, int key, int order, const std::string& cmd);
/// Code 27: "obj:motion": a jump of the object.
void AddMotionAnimEvent(EventManager& events, int key, int order, const std::string& cmd);
