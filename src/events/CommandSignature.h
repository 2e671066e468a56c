#pragma once
// What the parameter string of each command code must hold, field by field. The event loader refuses
// a row that does not match before it builds the node, and the scenario checker reports the same
// rows to the author, so the two cannot disagree about what the game reads.
#include <optional>
#include <string>
#include <string_view>

namespace CommandSignature {

struct Fault {
    std::string message; // names the field: field 2 must be a number, found "x"
    bool unreadable;     // true: the loader cannot build the node; false: it builds one that does nothing
                         // useful (an unknown sound operation) or never continues (an unknown effect mode)
};

/// The fault of `command` as the parameter string of command `code` (0 to 34), or nothing.
std::optional<Fault> Check(int code, std::string_view command);

/// A short description of the expected string, for messages ("obj : a : b : speed").
std::string_view Shape(int code);

} // namespace CommandSignature
