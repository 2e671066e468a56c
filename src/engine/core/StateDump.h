#pragma once
// The headless state dump: each subsystem registers a section, the runner collects them into one object.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace vz::StateDump {

using Section = std::function<nlohmann::ordered_json()>;

/// Adds or replaces the section `key`; sections keep the order in which they were first added.
void Register(const std::string& key, Section section);
void Unregister(const std::string& key);
/// Every section's current value.
nlohmann::ordered_json Collect();

} // namespace vz::StateDump
