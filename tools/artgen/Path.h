#pragma once

#include <vector>

namespace artgen {

struct Vec2 {
    float x = 0, y = 0;
};

/// Maps path points: x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Affine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine Rotate(float radians);
    /// This transform applied after `inner`.
    Affine Then(const Affine& outer) const;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
};

/// A set of closed polygonal contours; curves are flattened when they are added.
class Path {
public:
    Path& MoveTo(float x, float y);
    Path& LineTo(float x, float y);
    Path& QuadTo(float cx, float cy, float x, float y);
    Path& CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
    Path& Close();

    Path& AddRect(float x, float y, float w, float h);
    Path& AddRoundRect(float x, float y, float w, float h, float radius);
    Path& AddEllipse(float cx, float cy, float rx, float ry);
    Path& AddCircle(float cx, float cy, float r) { return AddEllipse(cx, cy, r, r); }
    Path& AddPolygon(const std::vector<Vec2>& points);
    /// The ring between two circles (the inner contour runs the other way round).
    Path& AddRing(float cx, float cy, float outer, float inner);
    /// A thick line with round ends and round joins.
    Path& AddStroke(const std::vector<Vec2>& points, float width);
    Path& Append(const Path& other);

    Path Transformed(const Affine& m) const;
    /// The same contours run the other way round: appended to a shape they cut holes.
    Path Reversed() const;
    const std::vector<std::vector<Vec2>>& Contours() const { return contours_; }

private:
    std::vector<Vec2>& Current();
    std::vector<std::vector<Vec2>> contours_;
    bool open_ = false;
};

/// Signed area (positive for the orientation every helper produces).
float SignedArea(const std::vector<Vec2>& contour);

} // namespace artgen
