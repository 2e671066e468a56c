#pragma once
// Rendering layers by name; cameras cull by a mask of these.
#include <cstdint>
#include <string>
#include <string_view>

namespace vz::Layers {

inline constexpr int Default = 0;
inline constexpr int UI = 5;
inline constexpr int Player = 8;
inline constexpr int Map = 9;
inline constexpr int Effect = 10;

/// The layer number of a name ("Default", "UI", "Player", "Map", "Effect"), or -1.
int NameToLayer(std::string_view name);
std::string LayerToName(int layer);
inline constexpr uint32_t Mask(int layer) {
    return layer >= 0 && layer < 32 ? (1u << layer) : 0u;
}
inline constexpr uint32_t Everything = 0xFFFFFFFFu;

} // namespace vz::Layers
