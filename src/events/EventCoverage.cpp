#include "events/EventCoverage.h"

#include "events/CommandText.h"

namespace EventCoverage {

namespace {

std::set<int>& CommandSet() {
    static std::set<int> codes;
    return codes;
}

std::set<int>& EffectSet(int code) {
    static std::map<int, std::set<int>> effects;
    return effects[code];
}

} // namespace

void Ran(int code, std::string_view command) {
    CommandSet().insert(code);
    if (code == 3 || code == 21) {
        try {
            EffectSet(code).insert(CommandText::IntField(CommandText::Split(command), 0));
        } catch (const CommandTextError&) {
            // An unreadable effect never got a node that runs; nothing to record.
        }
    }
}

const std::set<int>& Commands() {
    return CommandSet();
}

const std::set<int>& SceneEffects(int code) {
    return EffectSet(code);
}

} // namespace EventCoverage
