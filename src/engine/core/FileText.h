#pragma once
// Whole-file reads for the text assets and scripts the engine loads.
#include <filesystem>
#include <optional>
#include <string>

namespace vz {

/// The bytes of a file, or nothing when it cannot be opened.
std::optional<std::string> ReadFileText(const std::filesystem::path& file);

} // namespace vz
