/*
 * Holds the one shared list of layer names, where a name's index is its drawing rank and 0 lies
 * furthest back.
 */
#include "engine/render/SortingLayers.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <set>

namespace vz::SortingLayers {

namespace {

std::vector<std::string>& List() {
    static std::vector<std::string> names{"Background", "Default", "Foreground", "Effect"};
    return names;
}

} // namespace

void Set(std::vector<std::string> names) {
    // IndexOf relies on "Default" being present; Set({"A", "B"}) gives Default 0, A 1, B 2.
    if (std::find(names.begin(), names.end(), "Default") == names.end()) {
        names.insert(names.begin(), "Default");
    }
    List() = std::move(names);
}

const std::vector<std::string>& Names() {
    return List();
}

int IndexOf(std::string_view name) {
    const auto& names = List();
    auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) {
        return static_cast<int>(it - names.begin());
    }
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(name)).second) {
        Log::Warn("Unknown sorting layer '{}'; drawing it as 'Default'", name);
    }
    // Recurses once at most, since the list contains "Default" from the start and Set keeps it
    // there.
    return IndexOf("Default");
}

} // namespace vz::SortingLayers
