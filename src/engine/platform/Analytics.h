#pragma once
// Named usage events with their values, kept as JSON lines in the data folder.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>

namespace vz::Analytics {

/// Appends {"time": ISO-8601 UTC, "event": name, "values": {...}} as one line to the events file.
/// Returns false (and logs) when the line could not be written.
bool Record(const std::string& name, const std::map<std::string, nlohmann::json>& values = {});

/// The events file: `analytics.jsonl` in the data folder.
std::filesystem::path EventsFile();

} // namespace vz::Analytics
