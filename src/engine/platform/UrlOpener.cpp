/*
 * Checks a link's scheme and characters first, then either appends it to a process-wide list in
 * headless mode or passes it to SDL. The log gets a shortened, cleaned form, while the list and
 * SDL get the link unchanged. The list has no lock, so calls that touch it must not overlap across
 * threads.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace vz {
namespace {

std::vector<std::string> openedUrls;

std::string LowerScheme(const std::string& url) {
    const auto colon = url.find(':');
    std::string scheme = colon == std::string::npos ? std::string() : url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

// Mail subjects and bodies, and queries, stay out of the log; so do control characters.
std::string Shown(const std::string& url) {
    // With neither mark present the whole link is kept; "mailto:a?subject=b" becomes "mailto:a".
    std::string shown = url.substr(0, url.find_first_of("?#"));
    std::replace_if(
        shown.begin(), shown.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }, '?');
    return shown;
}

} // namespace

bool OpenUrl(const std::string& url) {
    const std::string scheme = LowerScheme(url);
    const bool allowedScheme = scheme == "http" || scheme == "https" || scheme == "mailto";
    const bool hasControl =
        std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    // This comes before the headless branch, so a refused link is never recorded.
    if (!allowedScheme || hasControl) {
        Log::Warn("open url: refused {} (only http, https and mailto links are opened)", Shown(url));
        return false;
    }
    if (Platform::IsHeadless()) {
        Log::Info("open url (headless): {}", Shown(url));
        openedUrls.push_back(url);
        return true;
    }
    Log::Info("open url: {}", Shown(url));
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("open url: {} failed: {}", Shown(url), SDL_GetError());
        return false;
    }
    return true;
}

const std::vector<std::string>& OpenedUrls() {
    return openedUrls;
}

void ClearOpenedUrls() {
    openedUrls.clear();
}

} // namespace vz
