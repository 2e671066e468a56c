#pragma once
// Assets by resource path ("Levels/109", "Prefabs/Chara_A") under the asset folder.
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vz {

class GameObject;

namespace Resources {

void SetRoot(const std::filesystem::path& assetDir);
const std::filesystem::path& Root();

/// The file of a resource path, trying each extension in turn ("" means the path as it is).
std::optional<std::filesystem::path> Locate(std::string_view resourcePath,
                                            std::initializer_list<std::string_view> extensions);
/// A text asset (.tmx, .txt, .json, .xml, .csv); logs and returns nothing when missing.
std::optional<std::string> LoadText(std::string_view resourcePath);
/// A parsed JSON asset, cached; logs the file and the parse error when it is broken.
const nlohmann::json* LoadJson(std::string_view resourcePath);
/// Creates a copy of the prefab at this path under `parent`; null (and a log line) on failure.
GameObject* Instantiate(std::string_view prefabPath, GameObject* parent = nullptr);
void ClearCache();

} // namespace Resources
} // namespace vz
