#include "scenario/EventTypes.h"

#include "events/CommandSignature.h"

namespace scenario {

// The names live in the command-signature table with everything else about each command.
std::optional<int> EventTypeCode(const std::string& name) {
    return CommandSignature::CodeOf(name);
}

std::string EventTypeName(int code) {
    return std::string(CommandSignature::Name(code));
}

} // namespace scenario
