#pragma once
// Standard Base64 (RFC 4648, with padding, no line breaks).
#include <optional>
#include <string>
#include <string_view>

namespace vz::Base64 {

/// Encodes any bytes.
std::string Encode(std::string_view bytes);
/// Decodes padded standard Base64; nullopt for any other character, a bad length or misplaced padding.
std::optional<std::string> Decode(std::string_view text);

} // namespace vz::Base64
