/*
 * Maps keys to callbacks in a plain vector, which keeps the order of registration, and calls them
 * when a dump is collected. Values are therefore computed at Collect, not at Register.
 */
#include "engine/core/StateDump.h"

#include <utility>
#include <vector>

namespace vz::StateDump {

namespace {
std::vector<std::pair<std::string, Section>>& Sections() {
    static std::vector<std::pair<std::string, Section>> sections;
    return sections;
}
} // namespace

void Register(const std::string& key, Section section) {
    for (auto& [k, s] : Sections()) {
        if (k == key) {
            // Replacing in place keeps the section's old position in the dump.
            s = std::move(section);
            return;
        }
    }
    Sections().emplace_back(key, std::move(section));
}

void Unregister(const std::string& key) {
    std::erase_if(Sections(), [&](const auto& p) { return p.first == key; });
}

nlohmann::ordered_json Collect() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [k, s] : Sections()) {
        // An empty callback yields a JSON null, so its key still appears.
        out[k] = s ? s() : nlohmann::ordered_json();
    }
    return out;
}

} // namespace vz::StateDump
