#pragma once
// libcurl opened at its first use rather than by the loader at every start: it and its two dozen
// libraries serve only the HTTP client and downloads. The headers give the types and constants.
#include <curl/curl.h>

#include <string>

namespace vz::detail {

// The entry points this program calls, each named after its function without the "curl_" prefix.
#define VZ_CURL_FUNCTIONS(X)                                                                                 \
    X(global_init)                                                                                           \
    X(free)                                                                                                  \
    X(url)                                                                                                   \
    X(url_set)                                                                                               \
    X(url_get)                                                                                               \
    X(url_cleanup)                                                                                           \
    X(easy_init)                                                                                             \
    X(easy_cleanup)                                                                                          \
    X(easy_setopt)                                                                                           \
    X(easy_getinfo)                                                                                          \
    X(easy_perform)                                                                                          \
    X(easy_strerror)                                                                                         \
    X(easy_escape)                                                                                           \
    X(multi_init)                                                                                            \
    X(multi_cleanup)                                                                                         \
    X(multi_add_handle)                                                                                      \
    X(multi_remove_handle)                                                                                   \
    X(multi_perform)                                                                                         \
    X(multi_info_read)                                                                                       \
    X(multi_poll)                                                                                            \
    X(multi_strerror)

struct CurlLibrary {
#define VZ_CURL_POINTER(name) decltype(&curl_##name) name = nullptr;
    VZ_CURL_FUNCTIONS(VZ_CURL_POINTER)
#undef VZ_CURL_POINTER
};

/// The file Curl() opens: the soname of the libcurl the program was built against.
inline constexpr const char* CURL_LIBRARY_FILE = "libcurl.so.4";

/// libcurl, opened and initialised at the first call (from any thread) and never closed; null when it
/// cannot be opened, with the reason in `*error` (logged once).
const CurlLibrary* Curl(std::string* error = nullptr);

/// Makes Curl() open `file` from now on; for tests of a machine without libcurl. What was handed out
/// before stays valid.
void SetCurlLibraryFile(std::string file);

} // namespace vz::detail
