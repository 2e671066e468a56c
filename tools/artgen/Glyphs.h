#pragma once

#include "Canvas.h"

#include <string_view>

namespace artgen {

/// A tiny stroke font (capitals, digits, a few signs) for labels and marks; no font files needed.
class Glyphs {
public:
    /// Draws text with its top left at (x, y); height is the capital height in pixels. Returns the width.
    static float Draw(Canvas& canvas, std::string_view text, float x, float y, float height, float weight,
                      const Paint& paint);
    static float Measure(std::string_view text, float height);
    /// The stroke path of the text, for callers that want to outline or shade it themselves.
    static Path Outline(std::string_view text, float x, float y, float height, float weight);
};

} // namespace artgen
