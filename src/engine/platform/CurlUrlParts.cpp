/*
 * Splits a URL with libcurl's own parser, so the rules checked on scheme and host see what the
 * transfer will see.
 */
#include "engine/platform/UrlParts.h"

#include "engine/platform/CurlLibrary.h"

#include <algorithm>
#include <cctype>

namespace vz::detail {

UrlParts ParseUrl(const std::string& url) {
    UrlParts out;
    const CurlLibrary* curl = Curl(&out.error);
    if (!curl) {
        return out;
    }
    CURLU* parsed = curl->url();
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl->url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl->url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK) {
        out.ok = true;
        out.scheme = scheme;
        std::transform(out.scheme.begin(), out.scheme.end(), out.scheme.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // A missing host leaves ok true and host empty; RefusalReason turns that down for https.
        if (curl->url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            out.host = host;
        }
    }
    // The caller owns strings from url_get; curl_free accepts the null left by a failed step.
    curl->free(scheme);
    curl->free(host);
    curl->url_cleanup(parsed);
    return out;
}
} // namespace vz::detail
