/*
 * Walks UTF-8 text one character at a time while counting in UTF-16 units. The measuring,
 * splitting and blanking functions share one decoder, so they agree on where characters begin,
 * even in malformed text.
 */
#include "dialogue/TalkText.h"

#include <cstdint>

namespace TalkText {

namespace {
// One decoded character: its byte length in the UTF-8 text and its code point. A malformed byte is
// taken as one character of its own, so bad text still reveals and never loops.
struct Decoded {
    size_t bytes = 1;
    char32_t codepoint = 0xFFFD;
};

// The index must lie inside the text. The lead byte gives the length and the top bits, and each
// following byte adds six bits: E3 81 82 starts as 3, becomes 0xC1, then 0x3042.
Decoded DecodeAt(std::string_view s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
        return {1, lead};
    }
    size_t need = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        need = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        need = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        need = 3;
        cp = lead & 0x07;
    } else {
        return {};
    }
    // A sequence cut off by the end of the text counts as a single malformed byte, which also
    // keeps the loop below in bounds.
    if (i + need >= s.size()) {
        return {};
    }
    for (size_t k = 1; k <= need; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) {
            return {};
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    return {need + 1, cp};
}

int UnitsOf(char32_t cp) {
    return cp >= 0x10000 ? 2 : 1;
}
} // namespace

int Utf16Length(std::string_view utf8) {
    int units = 0;
    for (size_t i = 0; i < utf8.size();) {
        const Decoded d = DecodeAt(utf8, i);
        units += UnitsOf(d.codepoint);
        i += d.bytes;
    }
    return units;
}

// Advances by whole characters, so shown and rest joined give the input back. For "a😀b", 2 units
// show "a" because the emoji would reach 3; 3 units show "a😀". With 0 units everything is in the
// rest.
Split SplitAtUtf16(std::string_view utf8, int units) {
    size_t i = 0;
    int taken = 0;
    while (i < utf8.size()) {
        const Decoded d = DecodeAt(utf8, i);
        if (taken + UnitsOf(d.codepoint) > units) {
            break;
        }
        taken += UnitsOf(d.codepoint);
        i += d.bytes;
    }
    return {std::string(utf8.substr(0, i)), std::string(utf8.substr(i))};
}

std::string FillForSpace(std::string_view utf8) {
    std::string out;
    // The worst case is one byte of punctuation growing into the three bytes of U+3000.
    out.reserve(utf8.size() * 3);
    for (size_t i = 0; i < utf8.size();) {
        const Decoded d = DecodeAt(utf8, i);
        const char32_t c = d.codepoint;
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (alnum || c == ' ') {
            out += ' ';
        } else if (c == '\r' || c == '\n') {
            // Line breaks are kept so that the blank has as many lines as the text.
            out += static_cast<char>(c);
        } else {
            out += "\xE3\x80\x80"; // U+3000
        }
        i += d.bytes;
    }
    return out;
}

} // namespace TalkText
