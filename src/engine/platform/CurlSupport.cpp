/*
 * Decides which URLs may be fetched and how they appear in messages. RefusalReason gets scheme and
 * host from ParseUrl, which needs libcurl, and allows plain http only when IsLoopbackHost accepts
 * the host. UrlForLog and IsUrl work on the text alone, so DownloadToFile can call both before
 * libcurl is opened.
 */
#include "engine/platform/CurlSupport.h"

#include "engine/platform/Download.h"
#include "engine/platform/UrlParts.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>

namespace vz::detail {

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

bool IsLoopbackHost(std::string_view host) {
    std::string h(host);
    std::transform(h.begin(), h.end(), h.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (h == "localhost") {
        return true;
    }
    // inet_pton reads IPv6 without the brackets; the size test leaves at least one character
    // between them.
    if (h.size() > 2 && h.front() == '[' && h.back() == ']') {
        in6_addr v6{};
        return ::inet_pton(AF_INET6, h.substr(1, h.size() - 2).c_str(), &v6) == 1 &&
               IN6_IS_ADDR_LOOPBACK(&v6);
    }
    in_addr v4{};
    return ::inet_pton(AF_INET, h.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

std::string SchemeOf(const std::string& url) {
    return ParseUrl(url).scheme;
}

std::string RefusalReason(const std::string& url, bool allowFile) {
    const UrlParts parsed = ParseUrl(url);
    // ParseUrl fills error only when libcurl cannot be opened; an empty error here means the text
    // itself was rejected.
    if (!parsed.ok) {
        return parsed.error.empty() ? "not a valid URL" : parsed.error;
    }
    if (parsed.scheme == "https") {
        return parsed.host.empty() ? "not a valid URL" : "";
    }
    if (parsed.scheme == "http") {
        // Personal data and downloaded files never travel in clear text beyond this machine.
        return IsLoopbackHost(parsed.host) ? "" : "plain http is only allowed to this machine; use https";
    }
    if (parsed.scheme == "file" && allowFile) {
        return "";
    }
    return allowFile ? "only https, http to this machine and file URLs are supported"
                     : "only http and https are supported";
}

} // namespace vz::detail

namespace vz {

bool IsUrl(const std::string& location) {
    const auto separator = location.find("://");
    if (separator == std::string::npos) {
        return false;
    }
    std::string scheme = location.substr(0, separator);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https" || scheme == "file";
}

} // namespace vz
