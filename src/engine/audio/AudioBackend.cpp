/*
 * Keeps one shared clip per path and leaves the actual creation to the derived backend's MakeClip.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <system_error>

namespace vz {

std::shared_ptr<AudioClip> AudioBackend::LoadClip(const std::filesystem::path& path) {
    std::string key = path.generic_string();
    if (auto it = clips_.find(key); it != clips_.end()) {
        return it->second;
    }
    std::error_code ec;
    std::shared_ptr<AudioClip> clip = std::filesystem::is_regular_file(path, ec) ? MakeClip(path) : nullptr;
    if (!clip) {
        // insert reports true only the first time, so the warning appears once. Failures are not
        // cached, and a later call tries the file again.
        if (reportedMissing_.insert(key).second) {
            Log::Warn("Sound '{}' could not be loaded; it stays silent", key);
        }
        return nullptr;
    }
    clips_.emplace(key, clip);
    return clip;
}

void AudioBackend::ReleaseUnusedClips() {
    // A count of 1 means the map holds the last reference.
    std::erase_if(clips_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

} // namespace vz
