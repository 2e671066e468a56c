#include "engine/platform/UrlParts.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace {
// "scheme\nhost" by the browser's URL parser, or null when the text is not a URL. (The body is
// JavaScript inside a macro: no regular expressions or character literals.)
// clang-format off
EM_JS(char*, vz_parse_url, (const char* text), {
    try {
        const u = new URL(UTF8ToString(text));
        return allocateUTF8(u.protocol.slice(0, -1).toLowerCase() + String.fromCharCode(10) + u.hostname);
    } catch (e) {
        return 0;
    }
});
// clang-format on
} // namespace

namespace vz::detail {

UrlParts ParseUrl(const std::string& url) {
    UrlParts out;
    char* parsed = vz_parse_url(url.c_str());
    if (!parsed) {
        return out;
    }
    const std::string text(parsed);
    std::free(parsed);
    const auto newline = text.find('\n');
    out.ok = true;
    out.scheme = text.substr(0, newline);
    out.host = text.substr(newline + 1);
    return out;
}

} // namespace vz::detail
