#pragma once
// Builds a map's cell grid from its TMX text (CSV layers whose numbers are the cell values).
#include "map/Layer2D.h"

#include <optional>
#include <string>
#include <string_view>

/// Reads one map file into a Layer2D; a broken file leaves an empty grid and a reason.
class TMXLoader {
public:
    /// Builds the grid of map file `fLevel` from its text (nullopt: the file is missing), with the
    /// Chinese title when `chinese`. False when the map cannot be built; the grid is then empty.
    bool Load(std::string_view fLevel, std::optional<std::string_view> text, bool chinese);

    /// The grid of the last Load; the index is ignored (a map has one grid).
    const Layer2D& GetLayer(int idx = 0) const;
    /// Why the last Load failed; empty after a success.
    const std::string& FailureReason() const { return _failure; }

private:
    Layer2D _layer;
    std::string _failure;
};
