/*
 * Converts between bytes and Base64 text in groups of three bytes and four digits, packing each
 * group into one integer. Encoding indexes the alphabet; decoding uses a reverse table built from
 * that same alphabet at compile time, so the two cannot disagree.
 */
#include "engine/platform/Base64.h"

#include <array>
#include <cstdint>

namespace vz::Base64 {
namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t INVALID = -1;

// Maps a character's byte value to its digit, 0 to 63, and every other byte to INVALID.
constexpr std::array<std::int8_t, 256> DecodeTable() {
    std::array<std::int8_t, 256> table{};
    table.fill(INVALID);
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(ALPHABET[i])] = static_cast<std::int8_t>(i);
    }
    return table;
}

constexpr auto DECODE = DecodeTable();

} // namespace

std::string Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // "Man" packs to 0x4D616E, whose 6-bit parts 19, 22, 5 and 46 give "TWFu". The unsigned
        // char casts keep bytes above 127 from spreading sign bits over their neighbours.
        const std::uint32_t n = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                                static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                                static_cast<unsigned char>(bytes[i + 2]);
        out += ALPHABET[n >> 18 & 63];
        out += ALPHABET[n >> 12 & 63];
        out += ALPHABET[n >> 6 & 63];
        out += ALPHABET[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // One or two bytes left over are filled up with zero bits: "M" gives "TQ==", "Ma" gives
    // "TWE=".
    if (rest > 0) {
        std::uint32_t n = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) {
            n |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        }
        out += ALPHABET[n >> 18 & 63];
        out += ALPHABET[n >> 12 & 63];
        out += rest == 2 ? ALPHABET[n >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    // The length is a multiple of 4 here, so text that is not empty has at least four characters
    // and size - 2 is in range.
    if (!text.empty() && text.back() == '=') {
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding shortens only the last group. For "TQ==" digits is 2: the two '=' count as zero
        // bits, and only the first byte, "M", is put out.
        const std::size_t digits = last ? 4 - padding : 4;
        std::uint32_t n = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            std::int8_t value = 0;
            if (k < digits) {
                value = DECODE[static_cast<unsigned char>(text[i + k])];
                if (value == INVALID) {
                    return std::nullopt; // also catches '=' anywhere but at the end
                }
            }
            n = n << 6 | static_cast<std::uint32_t>(value);
        }
        out += static_cast<char>(n >> 16 & 0xff);
        if (digits > 2) {
            out += static_cast<char>(n >> 8 & 0xff);
        }
        if (digits > 3) {
            out += static_cast<char>(n & 0xff);
        }
    }
    return out;
}

} // namespace vz::Base64
