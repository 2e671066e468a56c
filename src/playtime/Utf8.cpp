/*
 * Converts between UTF-8 bytes and code points. Both decoders step through the text with Next and
 * differ only in what they do when it reports zero bytes; Append does the reverse for one code
 * point.
 */
#include "playtime/Utf8.h"

namespace Utf8 {

namespace {

// One code point at `i`: its value and byte count, or 0 bytes when malformed.
std::pair<char32_t, size_t> Next(std::string_view s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits tell how many bytes follow: 0xC3 means one, 0xE5 two. A stray
    // continuation byte gives -1.
    const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        return {0, 0};
    }
    // The mask keeps the lead byte's payload, and each further byte adds six bits: E5 90 8D goes
    // from 5 to 0x150 to 0x540D.
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((n >> 6) != 0x2) {
            return {0, 0};
        }
        c = (c << 6) | (n & 0x3F);
    }
    return {c, static_cast<size_t>(extra) + 1};
}

} // namespace

std::optional<std::u32string> Decode(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto [c, used] = Next(text, i);
        if (used == 0) {
            return std::nullopt;
        }
        out.push_back(c);
        i += used;
    }
    return out;
}

std::u32string DecodeLenient(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto [c, used] = Next(text, i);
        out.push_back(used == 0 ? U'\uFFFD' : c);
        // Skipping just one byte lets decoding resume at the next valid character.
        i += used == 0 ? 1 : used;
    }
    return out;
}

// Surrogate values are encoded like other three-byte values, which the store's scramble relies on.
// U+20AC becomes E2 82 AC.
void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace Utf8
