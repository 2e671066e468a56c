#pragma once
// The choice command: two to four answers under the last page of a talk, each moving the story on to
// its own section (as a proceed does) or, with section 0, letting the event go on with its next row.
#include <string>

class EventManager;

/// Code 34: "S1:S2[:S3[:S4]]" with the answers in `text`; the player's answer i moves on to section Si.
void AddChoiceEvent(EventManager& events, int key, int order, const std::string& cmd, const std::string& text);
