#pragma once

#include "Image.h"
#include "TmxGrid.h"

namespace artgen {

/// A 1280 × 720 picture of a play screen put together from the real pictures (map, figures, marker,
/// talk window), so the contact sheet shows how they read together at the game's scale.
Image DrawMockScreen(const TmxGrid& grid, int theme);

} // namespace artgen
