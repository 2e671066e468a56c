#pragma once
// Event command codes by the names authors write in the scenario sources.
#include <optional>
#include <string>

namespace scenario {

/// The code of a command name ("Talk" -> 0); nullopt for an unknown name.
std::optional<int> EventTypeCode(const std::string& name);
/// The name of a code, or "" when the code is unknown.
std::string EventTypeName(int code);
inline constexpr int EVENT_TYPE_COUNT = 35;

} // namespace scenario
