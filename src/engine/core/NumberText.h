#pragma once
// std::from_chars / std::to_chars for every number type. The web build's standard library (libc++ 14)
// has them for integers only; there floating-point text goes through the C library instead, with the
// same rules (no leading blank or '+', the whole number or nothing, ERANGE as result_out_of_range).
#include <charconv>
#include <system_error>
#include <type_traits>

namespace vz {

#if defined(__EMSCRIPTEN__)
std::from_chars_result FromCharsFloating(const char* first, const char* last, double& value);
std::to_chars_result ShortestChars(char* first, char* last, float value);
#endif

template <typename T> std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if defined(__EMSCRIPTEN__)
    if constexpr (std::is_floating_point_v<T>) {
        double parsed = 0;
        const auto result = FromCharsFloating(first, last, parsed);
        if (result.ec == std::errc{}) {
            value = static_cast<T>(parsed);
        }
        return result;
    } else {
        return std::from_chars(first, last, value);
    }
#else
    return std::from_chars(first, last, value);
#endif
}

/// The shortest text that reads back as the same float.
inline std::to_chars_result ToChars(char* first, char* last, float value) {
#if defined(__EMSCRIPTEN__)
    return ShortestChars(first, last, value);
#else
    return std::to_chars(first, last, value);
#endif
}

} // namespace vz
