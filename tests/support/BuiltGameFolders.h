#pragma once
// Scene tests run on the build's real assets with a data folder and preference store of their own,
// and the play state of a fresh start.
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/Resources.h"
#include "state/CurrentState.h"
#include "state/DataManager.h"
#include "support/TempDir.h"

#include <filesystem>
#include <memory>
#include <string>

namespace vz::test {

/// Points the game at the built assets and `dir`; the returned store is the instance until released.
inline std::unique_ptr<vz::PreferenceStore> UseBuiltAssetsAndFreshData(const TempDir& dir) {
    const std::filesystem::path assets = std::string(VZ_BINARY_DIR) + "/assets";
    vz::Paths::SetAssetDir(assets);
    vz::Paths::SetDataDir(dir.path());
    vz::Resources::SetRoot(assets);
    vz::Resources::ClearCache();
    auto store = std::make_unique<vz::PreferenceStore>(dir / "prefs.json");
    vz::PreferenceStore::SetInstance(store.get());
    CurrentState::Reset();
    DataManager::ResetProcessState();
    return store;
}

/// Undoes UseBuiltAssetsAndFreshData once the scene is gone.
inline void ReleaseBuiltAssets() {
    vz::PreferenceStore::SetInstance(nullptr);
    vz::Resources::SetRoot("assets");
    vz::Resources::ClearCache();
}

} // namespace vz::test
