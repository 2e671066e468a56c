#pragma once
// The entrances the lift's floor buttons move through (their arrival rows are in MapMoveEvent), also
// read by the scenario checker, which counts them as ways into their maps.
#include <array>

// Floor buttons 0 to 4: the lift's left side, right side.
inline constexpr std::array<std::array<int, 2>, 5> FLOOR_ENTRANCES = {
    {{138, 139}, {124, 125}, {132, 133}, {128, 129}, {130, 131}}};
