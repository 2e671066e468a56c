#pragma once
// Blocking download of an asset that is only reachable as a URL (libcurl).
#include <filesystem>
#include <string>

namespace vz {

struct DownloadResult {
    bool ok = false;
    long status = 0;   // HTTP status, 0 when no answer came
    std::string error; // empty when ok
};

/// Fetches `url` into `target` (written atomically); TLS peers are verified.
DownloadResult DownloadToFile(const std::string& url, const std::filesystem::path& target,
                              long timeoutSeconds = 30);

/// True for "http://", "https://" and "file://" style locations.
bool IsUrl(const std::string& location);

} // namespace vz
