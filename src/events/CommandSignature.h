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
/// The eventType name of a code ("Talk"), and back; the number of codes.
std::string_view Name(int code);
std::optional<int> CodeOf(std::string_view name);
int Count();

/// Everything the command reference says of one code (0 to Count() - 1).
struct CommandDoc {
    std::string_view name, shape, kinds; // kinds: one letter per required field (i, n, t)
    bool more;                           // further fields may follow
    char separator;
    std::string_view does, example, mainText;
};
CommandDoc Describe(int code);
/// The command reference in Markdown, as docs/commands.md holds it.
std::string Reference();

} // namespace CommandSignature
