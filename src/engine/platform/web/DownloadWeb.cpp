#include "engine/platform/Download.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/CurlSupport.h"

namespace vz {

// A page cannot wait for the network; the web build's assets are in its own file system, so only
// file URLs (a copy) are served here.
DownloadResult DownloadToFile(const std::string& url, const std::filesystem::path& target, long) {
    DownloadResult result;
    if (detail::SchemeOf(url) != "file") {
        result.error = "downloads from the network are not available in the browser";
        Log::Warn("download: {}: {}", detail::UrlForLog(url), result.error);
        return result;
    }
    const std::string path = url.substr(url.find("://") + 3);
    std::string error;
    result.ok = CopyFileAtomically(path, target, &error);
    if (!result.ok) {
        result.error = error;
        Log::Warn("download: {}: {}", detail::UrlForLog(url), error);
    }
    return result;
}

} // namespace vz
