/*
 * Reads and writes floating-point text through the C library in Emscripten builds, reporting
 * results the way std::from_chars and std::to_chars do; elsewhere it compiles to nothing.
 */
#include "engine/core/NumberText.h"

#if defined(__EMSCRIPTEN__)
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vz {

std::from_chars_result FromCharsFloating(const char* first, const char* last, double& value) {
    // strtod would skip blanks and take '+', a hex form and "infinity"; from_chars takes none of them.
    if (first == last || std::isspace(static_cast<unsigned char>(*first)) || *first == '+') {
        return {first, std::errc::invalid_argument};
    }
    const std::string text(first, last); // strtod needs the terminating zero
    if (text.find_first_of("xX") != std::string::npos) {
        return {first, std::errc::invalid_argument};
    }
    // strtod sets errno on failure but never clears it, so an old ERANGE would look like a new
    // one.
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) {
        return {first, std::errc::invalid_argument};
    }
    // Carries the offset in the copy over to the caller's text: "1.5abc" stops at first + 3.
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) {
        return {stop, std::errc::result_out_of_range};
    }
    value = parsed;
    return {stop, std::errc{}};
}

std::to_chars_result ShortestChars(char* first, char* last, float value) {
    char buffer[32];
    int length = 0;
    // Nine significant digits identify any float; 0.1f already reads back after one. NaN equals
    // nothing, so it takes all nine passes.
    for (int digits = 1; digits <= 9; ++digits) {
        length = std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) {
            break;
        }
    }
    // An exact fit is enough, as no terminating zero is copied.
    if (length < 0 || length > last - first) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, buffer, static_cast<std::size_t>(length));
    return {first + length, std::errc{}};
}

} // namespace vz
#endif
