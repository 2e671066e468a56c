#pragma once
// Replacing a file so that a crash leaves either the old or the new content, never a mix.
#include <filesystem>
#include <string>
#include <string_view>

namespace vz {

/// Writes `content` to `<file>.tmp`, flushes it to disk and renames it over `file`.
/// On failure the old file is untouched and `error` (when given) says why.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content,
                         std::string* error = nullptr);

/// Copies `source` over `target` the same way: a temporary copy, flushed, renamed, then the folder flushed.
bool CopyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target,
                        std::string* error = nullptr);

/// Flushes a folder's entries (a rename or a new file in it) to disk.
void SyncDirectory(const std::filesystem::path& dir);

/// The temporary name WriteFileAtomically uses for `file`.
std::filesystem::path TemporaryFileFor(const std::filesystem::path& file);

} // namespace vz
