#pragma once
// Reading the JSON of scenes, prefabs and animation controllers: malformed text and documents nested
// deeper than any asset needs are refused with one log line, before a loader walks them by recursion.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vz {

/// Deeper than every scene and prefab of the game by far; a loader's recursion stays shallow below it.
inline constexpr int ASSET_JSON_MAX_DEPTH = 256;

/// The document of `text`, or nothing with an error line naming `file`.
std::optional<nlohmann::json> ParseAssetJson(const std::string& text, const std::string& file);

} // namespace vz
