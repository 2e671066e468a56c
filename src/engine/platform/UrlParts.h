#pragma once
// A URL's scheme and host, as the platform's URL parser reads them.
#include <string>

namespace vz::detail {

struct UrlParts {
    bool ok = false;
    std::string scheme; // lower case
    std::string host;   // IPv6 in brackets
    std::string error;  // why the URL could not be parsed at all
};

/// libcurl's parser on the desktop; the browser's URL parser in the web build.
UrlParts ParseUrl(const std::string& url);

} // namespace vz::detail
