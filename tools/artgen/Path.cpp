/*
 * Builds outlines as lists of points and keeps their direction under control, since direction
 * decides whether a contour adds area or cuts a hole. The pen calls (MoveTo, LineTo, QuadTo,
 * CubicTo, Close) extend the last contour while open_ is set, and the Add helpers append finished
 * contours and clear it. Curves become short straight pieces at once, so later steps handle points
 * alone. AddPolygon() and Close() turn a contour to positive signed area, while AddRing() and
 * Reversed() turn contours deliberately to make holes.
 */
#include "Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {

Affine Affine::Rotate(float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c, s, -s, c, 0, 0};
}

// The result runs this transform first and o second: Translate(10, 0).Then(Scale(2, 2)) takes x =
// 0 to 20, not 10.
Affine Affine::Then(const Affine& o) const {
    return {o.a * a + o.c * b, o.b * a + o.d * b,       o.a * c + o.c * d,
            o.b * c + o.d * d, o.a * e + o.c * f + o.e, o.b * e + o.d * f + o.f};
}

// Shoelace sum, with the last point joined back to the first. The square (0,0), (1,0), (1,1),
// (0,1) gives +1, which is clockwise where y points down. An empty contour gives 0.
float SignedArea(const std::vector<Vec2>& c) {
    float area = 0;
    for (size_t i = 0; i < c.size(); ++i) {
        const Vec2& p = c[i];
        const Vec2& q = c[(i + 1) % c.size()];
        area += p.x * q.y - q.x * p.y;
    }
    return area * 0.5f;
}

// Starts a contour if none is open, so LineTo() without a MoveTo() begins at its own point. The
// reference is good only until another contour is added.
std::vector<Vec2>& Path::Current() {
    if (!open_) {
        contours_.emplace_back();
        open_ = true;
    }
    return contours_.back();
}

Path& Path::MoveTo(float x, float y) {
    // Ends the previous contour as it stands, without the direction check that Close() makes.
    open_ = false;
    Current().push_back({x, y});
    return *this;
}

Path& Path::LineTo(float x, float y) {
    Current().push_back({x, y});
    return *this;
}

Path& Path::QuadTo(float cx, float cy, float x, float y) {
    // Needs a point already in the open contour. It is copied because LineTo() grows the vector
    // and may move its contents.
    const Vec2 p0 = Current().back();
    const float len = std::hypot(cx - p0.x, cy - p0.y) + std::hypot(x - cx, y - cy);
    // About one piece per 3 units of control-polygon length, within limits: a length of 60 gives
    // 20 pieces. The last has t = 1 and so ends exactly on (x, y).
    const int steps = std::clamp(static_cast<int>(len / 3.0f), 4, 64);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps, u = 1 - t;
        LineTo(u * u * p0.x + 2 * u * t * cx + t * t * x, u * u * p0.y + 2 * u * t * cy + t * t * y);
    }
    return *this;
}

Path& Path::CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    const Vec2 p0 = Current().back();
    const float len =
        std::hypot(c1x - p0.x, c1y - p0.y) + std::hypot(c2x - c1x, c2y - c1y) + std::hypot(x - c2x, y - c2y);
    const int steps = std::clamp(static_cast<int>(len / 3.0f), 6, 96);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps, u = 1 - t;
        LineTo(u * u * u * p0.x + 3 * u * u * t * c1x + 3 * u * t * t * c2x + t * t * t * x,
               u * u * u * p0.y + 3 * u * u * t * c1y + 3 * u * t * t * c2y + t * t * t * y);
    }
    return *this;
}

Path& Path::Close() {
    // No end point is added, since contours count as closed anyway. A loop meant as a hole must
    // not come through here, as it would be turned to positive area.
    if (open_ && SignedArea(contours_.back()) < 0)
        std::reverse(contours_.back().begin(), contours_.back().end());
    open_ = false;
    return *this;
}

Path& Path::AddRect(float x, float y, float w, float h) {
    return AddPolygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

Path& Path::AddRoundRect(float x, float y, float w, float h, float radius) {
    // A radius above half the shorter side is cut to that half, which gives a pill shape.
    const float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    if (r <= 0.0f)
        return AddRect(x, y, w, h);
    std::vector<Vec2> pts;
    const int steps = std::clamp(static_cast<int>(r), 4, 24);
    const Vec2 centres[4] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= steps; ++i) {
            // Corner k sweeps a quarter turn from (k - 1) × 90 degrees: top right, bottom right,
            // bottom left, top left. The straight sides appear where one corner's last point joins
            // the next one's first.
            const float ang = (static_cast<float>(k) - 1.0f + static_cast<float>(i) / steps) *
                              std::numbers::pi_v<float> * 0.5f;
            pts.push_back({centres[k].x + r * std::cos(ang), centres[k].y + r * std::sin(ang)});
        }
    }
    return AddPolygon(pts);
}

Path& Path::AddEllipse(float cx, float cy, float rx, float ry) {
    // Larger shapes get more points: a radius of 100 gives 160, a radius of 6 the minimum of 12.
    // The loop stops before the full turn, which would repeat the first point.
    const int steps = std::clamp(static_cast<int>((rx + ry) * 0.8f), 12, 256);
    std::vector<Vec2> pts;
    for (int i = 0; i < steps; ++i) {
        const float ang = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / steps;
        pts.push_back({cx + rx * std::cos(ang), cy + ry * std::sin(ang)});
    }
    return AddPolygon(pts);
}

Path& Path::AddPolygon(const std::vector<Vec2>& points) {
    // Fewer than three points enclose no area, so they are ignored and an open contour stays open.
    if (points.size() < 3)
        return *this;
    open_ = false;
    contours_.push_back(points);
    // Every helper produces the same orientation so that overlapping parts add up instead of cancelling.
    if (SignedArea(contours_.back()) < 0)
        std::reverse(contours_.back().begin(), contours_.back().end());
    open_ = false;
    return *this;
}

Path& Path::AddRing(float cx, float cy, float outer, float inner) {
    AddCircle(cx, cy, outer);
    AddCircle(cx, cy, inner);
    // The inner circle is the last contour here. AddCircle() has just given it positive area, so
    // it is turned afterwards.
    std::reverse(contours_.back().begin(), contours_.back().end());
    return *this;
}

Path& Path::AddStroke(const std::vector<Vec2>& points, float width) {
    const float h = width * 0.5f;
    for (size_t i = 0; i < points.size(); ++i) {
        AddCircle(points[i].x, points[i].y, h);
        if (i + 1 == points.size())
            break;
        const Vec2 a = points[i], b = points[i + 1];
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        // Repeated points would divide by zero below. Their circles are already in, so nothing is
        // missing from the line.
        if (len <= 1e-4f)
            continue;
        // Normal to the segment, half the width long: from (0,0) to (10,0) at width 4 it is (0,
        // 2).
        const float nx = -(b.y - a.y) / len * h, ny = (b.x - a.x) / len * h;
        AddPolygon({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
    }
    return *this;
}

Path& Path::Append(const Path& other) {
    open_ = false;
    contours_.insert(contours_.end(), other.contours_.begin(), other.contours_.end());
    return *this;
}

Path Path::Reversed() const {
    Path out = *this;
    for (auto& c : out.contours_)
        std::reverse(c.begin(), c.end());
    return out;
}

Path Path::Transformed(const Affine& m) const {
    Path out;
    // A negative determinant means the transform mirrors.
    const bool flips = m.a * m.d - m.b * m.c < 0;
    for (const auto& c : contours_) {
        std::vector<Vec2> pts;
        pts.reserve(c.size());
        for (const Vec2& p : c)
            pts.push_back(m.Apply(p));
        // A mirror reverses orientation; turn it back so that holes stay holes.
        if (flips)
            std::reverse(pts.begin(), pts.end());
        out.contours_.push_back(std::move(pts));
    }
    return out;
}

} // namespace artgen
