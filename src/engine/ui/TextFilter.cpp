/*
 * Decides whether a typed character may enter a field and turns edited codepoints back into UTF-8.
 * Both functions are stateless; the caller does the insertion.
 */
#include "engine/ui/TextFilter.h"

namespace vz {

bool AcceptsCharacter(ContentType type, const std::u32string& current, size_t position, char32_t c) {
    const bool digit = c >= U'0' && c <= U'9';
    switch (type) {
    case ContentType::Alphanumeric:
        return digit || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    case ContentType::IntegerNumber:
        // A minus may only be put in front, and once: "12" accepts it at position 0 but not at 1.
        return digit || (c == U'-' && position == 0 && current.find(U'-') == std::u32string::npos);
    case ContentType::DecimalNumber:
        return digit || (c == U'-' && position == 0 && current.find(U'-') == std::u32string::npos) ||
               (c == U'.' && current.find(U'.') == std::u32string::npos);
    case ContentType::Standard:
    case ContentType::Password:
        break;
    }
    // Line feeds, tabs and other control characters never belong in a one-line field.
    return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0);
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // Leading bits mark the sequence length and each later byte carries six bits: U+00E9
            // becomes C3 A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace vz
