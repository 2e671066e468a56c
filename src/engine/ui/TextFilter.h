#pragma once
// What a text field accepts, character by character, and UTF-8 helpers for editing by character.
#include <string>
#include <string_view>

namespace vz {

enum class ContentType { Standard = 0, Alphanumeric = 1, IntegerNumber = 2, DecimalNumber = 3, Password = 4 };

/// Whether `c` may be inserted at `position` of `current` (codepoints) for this content type.
bool AcceptsCharacter(ContentType type, const std::u32string& current, size_t position, char32_t c);
std::string EncodeUtf8(std::u32string_view text);

} // namespace vz
