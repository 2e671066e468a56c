/*
 * Translates between layer names and numbers by scanning one small table, which serves both
 * directions; names must match exactly, including case.
 */
#include "engine/scene/Layers.h"

#include <array>
#include <utility>

namespace vz::Layers {

namespace {
constexpr std::array<std::pair<std::string_view, int>, 5> kNames{
    {{"Default", Default}, {"UI", UI}, {"Player", Player}, {"Map", Map}, {"Effect", Effect}}};
}

int NameToLayer(std::string_view name) {
    for (const auto& [n, l] : kNames) {
        if (n == name) {
            return l;
        }
    }
    return -1;
}

std::string LayerToName(int layer) {
    for (const auto& [n, l] : kNames) {
        if (l == layer) {
            return std::string(n);
        }
    }
    // A number without a name, such as 3, gives an empty string.
    return {};
}

} // namespace vz::Layers
