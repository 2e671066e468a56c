#pragma once
// UTF-8 decoding for the kit's checks and its store. No engine: the stand-in service compiles it too.
#include <optional>
#include <string>
#include <string_view>

namespace Utf8 {

/// The code points of well-formed UTF-8; nothing for a malformed sequence.
std::optional<std::u32string> Decode(std::string_view text);
/// The same, with U+FFFD for each malformed byte.
std::u32string DecodeLenient(std::string_view text);
void Append(std::string& out, char32_t c);

} // namespace Utf8
