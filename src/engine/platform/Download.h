#pragma once
// Blocking download of an asset that is only reachable as a URL (libcurl, opened at the first download).
#include <filesystem>
#include <string>

namespace vz {

struct DownloadResult {
    bool ok = false;
    long status = 0;   // HTTP status, 0 when no answer came
    std::string error; // empty when ok
};

/// Redirects a download follows at most.
inline constexpr int MAX_REDIRECTS = 5;

/// Fetches `url` into `target` (written atomically); TLS peers are verified. Only https goes off this
/// machine: plain http is refused unless the host is a loopback address or "localhost", file URLs are
/// read as they are, and redirects (at most MAX_REDIRECTS) go to https only, or within this machine for
/// a download that began there.
DownloadResult DownloadToFile(const std::string& url, const std::filesystem::path& target,
                              long timeoutSeconds = 30);

/// True for "http://", "https://" and "file://" style locations.
bool IsUrl(const std::string& location);

} // namespace vz
