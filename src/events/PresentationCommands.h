#pragma once
// Event commands that present the story: talk, curtain and screen effects, the map change behind a
// curtain, title cards, sound, and the date and map-title captions.
#include <string>

class EventManager;

/// Code 0: "name:brackets:panel:font:speed:keep[:any]" with pages of `mainText` split at "//".
void AddTalkEvent(EventManager& events, int key, int order, const std::string& cmd, const std::string& text);
/// Code 3: "effect[:mode]".
void AddSceneEffectEvent(EventManager& events, int key, int order, const std::string& cmd);
/// Code 4: "effect:map:x:y:facing:section".
void AddMapMoveAndSceneEffectEvent(EventManager& events, int key, int order, const std::string& cmd);
/// Code 15: "operation:values...".
void AddSoundClipEvent(EventManager& events, int key, int order, const std::string& cmd);
/// Code 16: "mode[:text]".
void AddTitleCallEvent(EventManager& events, int key, int order, const std::string& cmd);
/// Code 21: the number of the screen effect.
void AddSceneEffect2Event(EventManager& events, int key, int order, int effect);
/// Code 32: "0:text" shows the date caption, "1" hides it.
void AddViewDateTextEvent(EventManager& events, int key, int order, const std::string& cmd);
/// Code 33: the whole text becomes the map-title caption.
void AddChangeMapTitleTextEvent(EventManager& events, int key, int order, const std::string& cmd);
