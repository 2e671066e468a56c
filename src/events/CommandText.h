#pragma once
// Reading the parameter strings of event commands: fields split at a separator, numbers with "."
// as the decimal mark. A text that does not read as the number a command needs throws.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class CommandTextError : public std::runtime_error {
public:
    explicit CommandTextError(const std::string& message) : std::runtime_error(message) {}
};

namespace CommandText {

/// The text without surrounding white space.
std::string Trim(std::string_view text);
/// The trimmed text split at `separator`, empty fields kept ("" gives one empty field).
std::vector<std::string> Split(std::string_view text, char separator = ':');
/// A decimal integer (surrounding white space allowed).
int ToInt(std::string_view text);
/// A decimal number with "." as the decimal mark (surrounding white space allowed).
float ToFloat(std::string_view text);
/// Field `i`, or a CommandTextError naming the missing field.
const std::string& Field(const std::vector<std::string>& fields, size_t i);
inline int IntField(const std::vector<std::string>& fields, size_t i) {
    return ToInt(Field(fields, i));
}
inline float FloatField(const std::vector<std::string>& fields, size_t i) {
    return ToFloat(Field(fields, i));
}

} // namespace CommandText
