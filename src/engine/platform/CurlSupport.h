#pragma once
// Shared libcurl set-up of the download facility and the HTTP client.
#include <string>
#include <string_view>

namespace vz::detail {

/// Initialises libcurl once per process (safe to call from any thread).
void EnsureCurlInitialised();

/// The URL as it may appear in a log: no user information, query or fragment.
std::string UrlForLog(std::string_view url);

} // namespace vz::detail
