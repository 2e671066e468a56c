/*
 * Sorts a picture's blocks into clear, solid and mixed, and joins them into rectangles. Each row
 * of blocks becomes a list of runs; a row identical to the one above lengthens that row's pieces,
 * and a different row starts new ones. The block size must be positive for the loops to advance.
 */
#include "engine/render/Coverage.h"

#include <algorithm>

namespace vz {

namespace {

struct Run {
    int x0, x1;
    Cover cover;
    bool operator==(const Run&) const = default;
};

Cover BlockCover(const uint8_t* alpha, int x0, int y0, int x1, int y1, int pitch, int step) {
    bool clear = true;
    bool solid = true;
    // Stops after the row in which both flags have fallen, since the block is then certainly
    // mixed.
    for (int y = y0; y < y1 && (clear || solid); ++y) {
        const uint8_t* p = alpha + static_cast<ptrdiff_t>(y) * pitch + static_cast<ptrdiff_t>(x0) * step;
        for (int x = x0; x < x1; ++x, p += step) {
            clear &= *p == 0;
            solid &= *p == 255;
        }
    }
    return clear ? Cover::Clear : solid ? Cover::Solid : Cover::Mixed;
}

} // namespace

std::vector<CoverPiece> MeasureCover(const uint8_t* alpha, int width, int height, int pitch, int step,
                                     int block) {
    std::vector<CoverPiece> pieces;
    std::vector<Run> previous;
    std::vector<size_t> open; // pieces of the previous block row, one per non-clear run
    for (int y0 = 0; y0 < height; y0 += block) {
        const int y1 = std::min(height, y0 + block);
        std::vector<Run> runs;
        for (int x0 = 0; x0 < width; x0 += block) {
            // The last block may be narrower: width 70 with blocks of 32 ends with one from 64 to
            // 70.
            const int x1 = std::min(width, x0 + block);
            const Cover c = BlockCover(alpha, x0, y0, x1, y1, pitch, step);
            if (!runs.empty() && runs.back().cover == c) {
                runs.back().x1 = x1;
            } else {
                runs.push_back({x0, x1, c});
            }
        }
        // Edges and classes must all match, so each index in the open list still belongs to its
        // run. An opaque 64 by 64 picture in blocks of 32 starts as a piece 32 high and grows to
        // 64.
        if (runs == previous) {
            for (size_t i : open) {
                pieces[i].rect.height = y1 - pieces[i].rect.y;
            }
            continue;
        }
        open.clear();
        for (const Run& r : runs) {
            if (r.cover != Cover::Clear) {
                open.push_back(pieces.size());
                pieces.push_back({{r.x0, y0, r.x1 - r.x0, y1 - y0}, r.cover});
            }
        }
        previous = std::move(runs);
    }
    return pieces;
}

bool AllSolid(const std::vector<CoverPiece>& pieces, int width, int height) {
    // One piece is enough to test, because an entirely opaque picture always merges into one.
    return pieces.size() == 1 && pieces[0].cover == Cover::Solid &&
           pieces[0].rect == PixelRect{0, 0, width, height};
}

} // namespace vz
