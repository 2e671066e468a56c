#pragma once
// URL rules shared by the download facility and the HTTP client.
#include <string>
#include <string_view>

namespace vz::detail {

/// The URL as it may appear in a log: no user information, query or fragment.
std::string UrlForLog(std::string_view url);

/// `host` (as libcurl's URL parser gives it, IPv6 in brackets) is a literal loopback address
/// (127.0.0.0/8, ::1) or "localhost". Other names never count, whatever they resolve to.
bool IsLoopbackHost(std::string_view host);

/// Why `url` may not be fetched, or empty when it may: https anywhere, plain http only to a loopback
/// host, and file URLs when `allowFile`. URLs are parsed by libcurl (see CurlLibrary.h).
std::string RefusalReason(const std::string& url, bool allowFile);

/// The URL's scheme in lower case ("" when it does not parse).
std::string SchemeOf(const std::string& url);

} // namespace vz::detail
