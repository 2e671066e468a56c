#pragma once

#include "Canvas.h"

#include <vector>

namespace artgen {

/// A point on or above the map grid: u along grid x and v along grid y in cells (0 = the cell centre,
/// ±0.5 its edges), h upwards in world units.
struct Vec3 {
    float u = 0, v = 0, h = 0;
};

/// Draws solids standing on map cells in the map's diamond projection, at 64 pixels per world unit.
/// Light comes from the upper left: tops are lightest, faces towards the lower left keep the base colour,
/// faces towards the lower right are darker.
class IsoPen {
public:
    /// `centre` is the pixel of the floor centre of cell (0, 0).
    IsoPen(Canvas& canvas, Vec2 centre) : c_(canvas), centre_(centre) {}

    Canvas& Target() const { return c_; }
    Vec2 P(Vec3 p) const;
    Vec2 P(float u, float v, float h) const { return P({u, v, h}); }
    /// Pixels for one world unit upwards (also the vertical half-size of a cell).
    static constexpr float kUnit = 64.0f;
    /// Pixels from a cell's centre to its left or right corner.
    static constexpr float kHalfCellW = 1.72f * kUnit;

    /// A box over u0..u1 × v0..v1 × h0..h1: the two front faces, the top and ink edges.
    void Box(float u0, float u1, float v0, float v1, float h0, float h1, const Color& base) const;
    /// An upright cylinder (a post, a barrel, a pot) of horizontal radius r in cells; with rTop it narrows
    /// or widens towards the top.
    void Cylinder(float u, float v, float r, float h0, float h1, const Color& base, bool lid = true,
                  float rTop = -1.0f) const;
    /// Points of an ellipse standing upright: across `ru` cells along u (alongU) or v, `rh` world units high.
    std::vector<Vec2> Upright(Vec3 centre, bool alongU, float ru, float rh, int steps = 40) const;
    /// A flat round disc lying at height h (a table top, a saucer, a lid).
    void Disc(float u, float v, float r, float h, const Color& base, float line = 1.6f) const;
    /// A flat polygon through grid points, filled, with an optional ink edge.
    void Plane(const std::vector<Vec3>& points, const Paint& paint, float line = 0.0f) const;
    /// A stroke through grid points in pixel width.
    void Line(const std::vector<Vec3>& points, float width, const Color& color, float opacity = 1.0f) const;
    /// A ball or blob of pixel radius r around a grid point, shaded from the upper left.
    void Ball(Vec3 at, float rx, float ry, const Color& base) const;

private:
    Canvas& c_;
    Vec2 centre_;
};

/// Pixel ellipse of a horizontal circle of radius r cells: half-width and half-height.
inline constexpr float IsoRadiusX(float r) {
    return r * IsoPen::kHalfCellW * 1.41421356f;
}
inline constexpr float IsoRadiusY(float r) {
    return r * IsoPen::kUnit * 1.41421356f;
}

/// Puts a drawn object together: its soft contact shadow under it (the filled `footprint`, pixels), the
/// warm ink outline round its silhouette, then the art itself and last an optional glow (light a lamp or
/// a lit window gives off, which has no outline).
Image FinishObject(const Image& art, const Path& footprint, const Image* glow = nullptr);

} // namespace artgen
