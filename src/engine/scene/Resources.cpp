/*
 * Turns resource paths without extensions into files under one asset folder and reads them as text
 * or JSON. Lookups go through Locate, which joins the path to gRoot and tests the extensions in
 * order. Parsed JSON stays in gJsonCache, from which Instantiate feeds SceneLoader, so repeated
 * copies of a prefab parse its file once; text is read anew on each call.
 */
#include "engine/scene/Resources.h"

#include "engine/scene/AssetJson.h"

#include <unordered_map>

#include "engine/core/FileText.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneLoader.h"

namespace vz::Resources {

namespace {
std::filesystem::path gRoot = "assets";
std::unordered_map<std::string, nlohmann::json> gJsonCache;

} // namespace

// The cache keys are resource paths without the folder, so a document parsed under the old root
// would still answer if the cache were kept.
void SetRoot(const std::filesystem::path& assetDir) {
    gRoot = assetDir;
    gJsonCache.clear();
}

const std::filesystem::path& Root() {
    return gRoot;
}

std::optional<std::filesystem::path> Locate(std::string_view resourcePath,
                                            std::initializer_list<std::string_view> extensions) {
    for (auto ext : extensions) {
        std::filesystem::path p = gRoot / (std::string(resourcePath) + std::string(ext));
        std::error_code ec;
        // With an error_code a failing check counts as "no file" instead of throwing, and the next
        // extension is tried.
        if (std::filesystem::is_regular_file(p, ec)) {
            return p;
        }
    }
    return std::nullopt;
}

std::optional<std::string> LoadText(std::string_view resourcePath) {
    auto file = Locate(resourcePath, {".tmx", ".txt", ".json", ".xml", ".csv", ""});
    if (!file) {
        Log::Warn("asset '{}' not found under {}", resourcePath, gRoot.string());
        return std::nullopt;
    }
    auto text = ReadFileText(*file);
    if (!text) {
        Log::Warn("asset {} cannot be read", file->string());
    }
    return text;
}

// The pointer leads into the cache: later loads leave it valid, since unordered_map does not move
// its elements, but SetRoot and ClearCache end it. Failures are not cached, so the next call tries
// the file again.
const nlohmann::json* LoadJson(std::string_view resourcePath) {
    const std::string key(resourcePath);
    if (auto it = gJsonCache.find(key); it != gJsonCache.end()) {
        return &it->second;
    }
    auto file = Locate(resourcePath, {".json", ""});
    if (!file) {
        Log::Warn("asset '{}' not found under {}", resourcePath, gRoot.string());
        return nullptr;
    }
    auto text = ReadFileText(*file);
    if (!text) {
        Log::Warn("asset {} cannot be read", file->string());
        return nullptr;
    }
    auto doc = ParseAssetJson(*text, file->string());
    if (!doc) {
        return nullptr;
    }
    auto [it, _] = gJsonCache.emplace(key, std::move(*doc));
    return &it->second;
}

GameObject* Instantiate(std::string_view prefabPath, GameObject* parent) {
    const nlohmann::json* doc = LoadJson(prefabPath);
    if (doc == nullptr) {
        return nullptr;
    }
    SceneLoader loader(Engine::Current().world());
    return loader.InstantiatePrefab(*doc, std::string(prefabPath), parent);
}

void ClearCache() {
    gJsonCache.clear();
}

} // namespace vz::Resources
