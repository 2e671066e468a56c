/*
 * Fills paths with anti-aliased edges and works out the colour of each filled pixel. Canvas::Fill
 * moves the path through the current transform, feeds its edges to an Accumulator the size of the
 * visible part, then walks the rows left to right, turning summed coverage into opacity. Stroke
 * makes an outline path and hands it to Fill. Only the path is transformed: Paint::At is asked in
 * image pixels, so gradient points must be given in those, whatever the transform.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace artgen {

Paint Paint::Linear(Vec2 from, const Color& a, Vec2 to, const Color& b) {
    Paint p(a);
    p.kind = Kind::Linear;
    p.c1 = b;
    p.p0 = from;
    p.p1 = to;
    return p;
}

Paint Paint::Radial(Vec2 centre, float radius, const Color& inner, const Color& outer) {
    Paint p(inner);
    p.kind = Kind::Radial;
    p.c1 = outer;
    p.p0 = centre;
    p.p1 = {radius, 0};
    return p;
}

// fn must hold a callable, since At calls it unchecked; it gets the pixel's centre in image
// coordinates.
Paint Paint::Custom(std::function<Color(float, float)> fn) {
    Paint p(Color{});
    p.kind = Kind::Custom;
    p.custom = std::move(fn);
    return p;
}

Color Paint::At(float x, float y) const {
    switch (kind) {
    case Kind::Solid:
        return c0;
    case Kind::Linear: {
        const float dx = p1.x - p0.x, dy = p1.y - p0.y;
        const float len2 = dx * dx + dy * dy;
        // Projects the point onto the line from p0 to p1: for a gradient from y = 14 to 104, y =
        // 59 gives 45 × 90 / 8100 = 0.5. When both ends coincide c0 is used throughout.
        const float t = len2 > 0 ? ((x - p0.x) * dx + (y - p0.y) * dy) / len2 : 0;
        return c0.Mix(c1, std::clamp(t, 0.0f, 1.0f));
    }
    case Kind::Radial: {
        const float t = p1.x > 0 ? std::hypot(x - p0.x, y - p0.y) / p1.x : 0;
        return c0.Mix(c1, std::clamp(t, 0.0f, 1.0f));
    }
    case Kind::Custom:
        return custom(x, y);
    }
    return c0;
}

namespace {

// Exact-area accumulation rasterizer: each edge deposits signed coverage into a buffer whose running
// sum along a row is the winding-weighted coverage of each pixel.
class Accumulator {
public:
    // Two spare columns: an edge clamped to x = w writes to columns w and w + 1.
    Accumulator(int w, int h) : w_(w), h_(h), acc_(static_cast<size_t>(w + 2) * h, 0.0f) {}

    // An edge from (−4, 0) to (4, 8) is cut at (0, 4): the outer half becomes vertical on the
    // border and still counts for the pixels to its right, while the inner half keeps its slope.
    void Edge(Vec2 p0, Vec2 p1) {
        // Split at the left and right borders so that clamping x keeps the coverage right.
        float ts[2];
        int nt = 0;
        for (const float bx : {0.0f, static_cast<float>(w_)}) {
            if ((p0.x - bx) * (p1.x - bx) < 0)
                ts[nt++] = (bx - p0.x) / (p1.x - p0.x);
        }
        if (nt == 2 && ts[0] > ts[1])
            std::swap(ts[0], ts[1]);
        Vec2 pts[4] = {p0};
        int n = 1;
        for (int i = 0; i < nt; ++i)
            pts[n++] = {p0.x + (p1.x - p0.x) * ts[i], p0.y + (p1.y - p0.y) * ts[i]};
        pts[n++] = p1;
        for (int i = 0; i + 1 < n; ++i)
            Line(Clamp(pts[i]), Clamp(pts[i + 1]));
    }

    // Call with x rising from 0 and running at 0 for a new row. The absolute value lets either
    // winding direction fill, and the cap turns an overlap's 2 into 1.
    float Coverage(int x, int y, float& running) const {
        running += acc_[static_cast<size_t>(y) * (w_ + 2) + x];
        return std::min(1.0f, std::abs(running));
    }

private:
    Vec2 Clamp(Vec2 p) const { return {std::clamp(p.x, 0.0f, static_cast<float>(w_)), p.y}; }

    // Expects x already within 0 to w; y is clipped here. Horizontal edges change no coverage and
    // would divide by zero.
    void Line(Vec2 p0, Vec2 p1) {
        if (std::abs(p0.y - p1.y) <= 1e-6f)
            return;
        float dir = 1.0f;
        if (p0.y > p1.y)
            std::swap(p0, p1), dir = -1.0f;
        const float dxdy = (p1.x - p0.x) / (p1.y - p0.y);
        float x = p0.x;
        int y0 = static_cast<int>(std::floor(p0.y));
        if (p0.y < 0.0f)
            x -= p0.y * dxdy, y0 = 0;
        const int yEnd = std::min(h_, static_cast<int>(std::ceil(p1.y)));
        const size_t stride = static_cast<size_t>(w_ + 2);
        for (int y = y0; y < yEnd; ++y) {
            float* row = &acc_[static_cast<size_t>(y) * stride];
            const float dy =
                std::min(static_cast<float>(y + 1), p1.y) - std::max(static_cast<float>(y), p0.y);
            const float xnext = x + dxdy * dy;
            const float d = dy * dir;
            const float xa = std::min(x, xnext), xb = std::max(x, xnext);
            const float xaFloor = std::floor(xa);
            const int xai = static_cast<int>(xaFloor);
            const float xbCeil = std::ceil(xb);
            const int xbi = static_cast<int>(xbCeil);
            // Within one column: a vertical edge at x = 2.25 over a full row adds 0.75 to column 2
            // and 0.25 to column 3, so the running sum reads 0.75, then 1.
            if (xbi <= xai + 1) {
                const float xmf = 0.5f * (x + xnext) - xaFloor;
                row[xai] += d - d * xmf;
                row[xai + 1] += d * xmf;
            } else {
                // Across several columns the deposits follow the area right of the edge in each
                // pixel. From x = 0.5 to 2.5 over a full row they are 0.0625, 0.4375, 0.4375 and
                // 0.0625, which add up to d = 1.
                const float s = 1.0f / (xb - xa);
                const float xaf = xa - xaFloor;
                const float a0 = 0.5f * s * (1.0f - xaf) * (1.0f - xaf);
                const float xbf = xb - xbCeil + 1.0f;
                const float am = 0.5f * s * xbf * xbf;
                row[xai] += d * a0;
                if (xbi == xai + 2) {
                    row[xai + 1] += d * (1.0f - a0 - am);
                } else {
                    const float a1 = s * (1.5f - xaf);
                    row[xai + 1] += d * (a1 - a0);
                    for (int xi = xai + 2; xi < xbi - 1; ++xi)
                        row[xi] += d * s;
                    const float a2 = a1 + static_cast<float>(xbi - xai - 3) * s;
                    row[xbi - 1] += d * (1.0f - a2 - am);
                }
                row[xbi] += d * am;
            }
            x = xnext;
        }
    }

    int w_, h_;
    std::vector<float> acc_;
};

} // namespace

void Canvas::Fill(const Path& path, const Paint& paint, float opacity) {
    const Path p = path.Transformed(transform_);
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const auto& c : p.Contours()) {
        for (const Vec2& v : c) {
            minX = std::min(minX, v.x), minY = std::min(minY, v.y);
            maxX = std::max(maxX, v.x), maxY = std::max(maxY, v.y);
        }
    }
    if (minX > maxX || minY > maxY) {
        return; // no points at all
    }
    // Clamped to the picture before the conversion, which would overflow for far-away points.
    const float w = static_cast<float>(image_.Width());
    const float h = static_cast<float>(image_.Height());
    const int x0 = static_cast<int>(std::clamp(std::floor(minX), 0.0f, w));
    const int y0 = static_cast<int>(std::clamp(std::floor(minY), 0.0f, h));
    const int x1 = static_cast<int>(std::clamp(std::ceil(maxX) + 1.0f, 0.0f, w));
    const int y1 = static_cast<int>(std::clamp(std::ceil(maxY) + 1.0f, 0.0f, h));
    if (x1 <= x0 || y1 <= y0)
        return;
    Accumulator acc(x1 - x0, y1 - y0);
    const Vec2 shift{static_cast<float>(x0), static_cast<float>(y0)};
    for (const auto& c : p.Contours()) {
        for (size_t i = 0; i < c.size(); ++i) {
            // The last point is joined to the first, so open contours are filled as if closed.
            const Vec2 a = c[i], b = c[(i + 1) % c.size()];
            acc.Edge({a.x - shift.x, a.y - shift.y}, {b.x - shift.x, b.y - shift.y});
        }
    }
    const bool solid = paint.kind == Paint::Kind::Solid;
    for (int y = y0; y < y1; ++y) {
        float running = 0;
        for (int x = x0; x < x1; ++x) {
            // Must run for skipped pixels too, because it advances the running sum.
            const float cov = acc.Coverage(x - x0, y - y0, running);
            if (cov <= 1e-3f)
                continue;
            const Color c =
                solid ? paint.c0 : paint.At(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            image_.Blend(x, y, c, cov * opacity);
        }
    }
}

void Canvas::Stroke(const std::vector<Vec2>& points, float width, const Paint& paint, float opacity) {
    // Width is given in the transformed space's units, like every other coordinate.
    Path p;
    // One fill for the whole line, so a translucent stroke does not darken where it crosses
    // itself.
    p.AddStroke(points, width);
    Fill(p, paint, opacity);
}

} // namespace artgen
