#pragma once
// The command table: an event row's command code to the builder of its node.
#include <string>

class EventManager;

/// One row of an event as the loader reads it.
struct EventCommandRow {
    int key = 0;
    int order = 0;
    std::string command;  // eventCommand
    std::string mainText; // read by the talk command only
};

namespace EventCommandTable {

inline constexpr int CODE_COUNT = 35;
inline constexpr int CHOICE = 34;

/// Whether `code` names a command (0 to 34).
inline bool Known(int code) {
    return code >= 0 && code < CODE_COUNT;
}
/// Builds the node of `row` for command `code` (a known code); a CommandTextError when its text
/// does not read.
void Build(EventManager& events, int code, const EventCommandRow& row);

} // namespace EventCommandTable
