#pragma once
// Where the game reads its assets and writes its files.
#include <filesystem>
#include <string>

namespace vz::Paths {

/// The read-only asset folder ("assets/" beside the binary, the install prefix, or --asset-dir).
const std::filesystem::path& AssetDir();
/// The writable data folder (the user's data folder, or --data-dir); created when missing. Empty when
/// there is none (no absolute XDG_DATA_HOME nor HOME): nothing may be written then.
const std::filesystem::path& DataDir();

void SetAssetDir(const std::filesystem::path& dir);
void SetDataDir(const std::filesystem::path& dir);

/// Finds the asset folder from the executable's location; empty when none is found.
std::filesystem::path FindAssetDir(const std::filesystem::path& executable);
/// The default data folder for this user: $XDG_DATA_HOME/Virizavo/Virizavo, else
/// $HOME/.local/share/Virizavo/Virizavo, where only absolute values count (the XDG rule); empty when
/// neither is absolute. Elsewhere than Linux, SDL's preference path.
std::filesystem::path DefaultDataDir();
/// Why files cannot be written into `dir` (created when missing); empty when they can.
std::string WriteProblem(const std::filesystem::path& dir);

} // namespace vz::Paths
