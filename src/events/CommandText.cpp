/*
 * Splits a command's parameter string into fields and reads numbers from them, throwing
 * CommandTextError for text that does not fit. Split trims just the outer ends, so "1: 2" gives
 * "1" and " 2"; the number readers trim their own input, which is why the second field still reads
 * as 2.
 */
#include "events/CommandText.h"

#include "engine/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace CommandText {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The number has to use up the whole trimmed text: "12x" stops before the x, so ptr differs from
// end and it throws. A leading plus is stripped first, so "+5" reads as 5.
template <typename T> T Parse(std::string_view text, const char* what) {
    const std::string trimmed = Trim(text);
    std::string_view digits = trimmed;
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    T value{};
    const char* end = digits.data() + digits.size();
    auto [ptr, ec] = vz::FromChars(digits.data(), end, value);
    if (digits.empty() || ec != std::errc{} || ptr != end) {
        throw CommandTextError(fmt::format("\"{}\" is not {}", std::string(text), what));
    }
    return value;
}

} // namespace

std::string Trim(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && IsSpace(text[end - 1])) {
        --end;
    }
    return std::string(text.substr(begin, end - begin));
}

std::vector<std::string> Split(std::string_view text, char separator) {
    const std::string trimmed = Trim(text);
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t at = trimmed.find(separator, start);
        if (at == std::string::npos) {
            fields.push_back(trimmed.substr(start));
            return fields;
        }
        fields.push_back(trimmed.substr(start, at - start));
        start = at + 1;
    }
}

int ToInt(std::string_view text) {
    return Parse<int>(text, "an integer");
}

float ToFloat(std::string_view text) {
    const float value = Parse<float>(text, "a number");
    // Parsing can succeed and still give infinity or NaN, which would spread through later
    // arithmetic.
    if (!std::isfinite(value)) {
        throw CommandTextError(fmt::format("\"{}\" is not a finite number", std::string(text)));
    }
    return value;
}

const std::string& Field(const std::vector<std::string>& fields, size_t i) {
    if (i >= fields.size()) {
        throw CommandTextError(fmt::format("field {} is missing ({} given)", i, fields.size()));
    }
    return fields[i];
}

} // namespace CommandText
