#pragma once
// Event commands that steer the event itself: advancing the story and waiting.
#include <string>

class EventManager;

/// Codes 1 and 17: advances the story to `section` and ends the event; `SPmode` then starts the map's
/// entry event.
void AddProceedEvent(EventManager& events, int key, int order, int section, bool SPmode);
/// The work of a proceed node: the section advance, the map's events reloaded, the event ended and, with
/// `SPmode`, the map's entry event started. A choice's answer moves on the same way.
void RunProceed(EventManager& events, int section, bool SPmode);
/// Code 12: "seconds"; continues after that time (at once during an interlude).
void AddWaitTimeEvent(EventManager& events, int key, int order, const std::string& cmd);
/// Code 22: "seconds"; after that time the next map touch continues (at once during an interlude).
void AddIdleForNextTouchEvent(EventManager& events, int key, int order, const std::string& cmd);
