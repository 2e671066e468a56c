#include "engine/platform/CurlSupport.h"

#include <curl/curl.h>

#include <cstdlib>
#include <mutex>

namespace vz::detail {

void EnsureCurlInitialised() {
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        std::atexit(curl_global_cleanup);
    });
}

std::string UrlForLog(std::string_view url) {
    // Queries and user information may carry tokens; the location alone is enough to diagnose.
    url = url.substr(0, url.find_first_of("?#"));
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) {
        return std::string(url);
    }
    const auto authorityStart = schemeEnd + 3;
    const auto authorityEnd = url.find('/', authorityStart);
    const auto at = url.substr(0, authorityEnd).rfind('@');
    if (at != std::string_view::npos && at >= authorityStart) {
        return std::string(url.substr(0, authorityStart)) + std::string(url.substr(at + 1));
    }
    return std::string(url);
}

} // namespace vz::detail
