#pragma once
// Which parts of a picture are fully transparent, fully opaque or in between, in square blocks, and the
// rectangles that cover it class by class. A software blit then skips the transparent parts and copies
// the opaque ones instead of blending every pixel (a full-screen panel that is mostly empty, a map
// picture with an opaque middle).
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace vz {

enum class Cover : uint8_t { Clear, Solid, Mixed };

struct CoverPiece {
    PixelRect rect; // in the picture's pixels
    Cover cover;    // Solid or Mixed; clear parts have no piece
};

/// The pieces of a `width` × `height` picture whose alpha of pixel (x, y) is
/// `alpha[y * pitch + x * step]`, in blocks of `block` pixels; rows of blocks with the same runs are
/// merged. Empty when the picture is entirely clear.
std::vector<CoverPiece> MeasureCover(const uint8_t* alpha, int width, int height, int pitch, int step,
                                     int block = 32);

/// True when the pieces say every pixel is opaque.
bool AllSolid(const std::vector<CoverPiece>& pieces, int width, int height);

} // namespace vz
