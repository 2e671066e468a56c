#pragma once

#include "Color.h"
#include "Image.h"

#include <string>

namespace artgen {

/// Everything that makes one chibi figure look like itself.
struct FigureLook {
    float scale = 1.0f; // size class: 0.74 small, 1 medium, 1.12 large, 1.3 very large
    Color hair, skin, top, bottom, shoes, accent;
    int hairStyle = 0; // 0 bob, 1 short, 2 long, 3 bun, 4 ponytail, 5 twin tails
    int hat = 0;       // 0 none, 1 cap, 2 beret, 3 ribbon, 4 headscarf, 5 flower
    int outfit = 0;    // 0 shirt and shorts, 1 dress, 2 long coat, 3 apron, 4 uniform
    int species = 0;   // 0 person, 1 cat, 2 ghost, 3 bear suit
    bool glasses = false;
    bool beard = false;   // a full beard and moustache in the hair colour
    bool patches = false; // a cat's calico patches: `top` and `bottom` over the `hair` fur
};

/// Pose of one picture: facing code order of the picture lists and the frame.
enum class Pose { Idle, StepA, StepB, Crouch };

/// Canvas of every character picture; the feet (pivot) sit at (kFigureW / 2, kFigureFeetY).
inline constexpr int kFigureW = 160, kFigureH = 224, kFigureFeetY = 214;

/// Draws the figure facing down right (front) or up right (back); mirror for the left facings.
Image DrawFigure(const FigureLook& look, bool back, Pose pose);
/// A cat on all fours (look.hair is the fur, look.accent the nose and ears), same canvas and facings.
Image DrawCat(const FigureLook& look, bool back, Pose pose);
/// The soft ground shadow under a figure of the given scale.
Image DrawFigureShadow(float scale);

} // namespace artgen
