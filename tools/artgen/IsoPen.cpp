/*
 * Projects grid points to pixels and builds simple solids from filled faces and ink lines, then
 * assembles a finished object from its layers. The shapes go through the same projection, so they
 * line up when given in cell coordinates. There is no depth sorting: what is drawn later covers
 * what is there, so callers must draw from back to front.
 */
#include "IsoPen.h"

#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {

namespace {

constexpr float kEdge = 1.8f; // inner ink lines between the faces
const Color kInk = pal::Ink.WithAlpha(0.85f);

// Points of the lower half of an ellipse, left to right through the bottom.
std::vector<Vec2> LowerArc(Vec2 c, float rx, float ry) {
    std::vector<Vec2> pts;
    constexpr int kSteps = 24;
    for (int i = 0; i <= kSteps; ++i) {
        // The angle runs from π down to 0 and y points down, so the first point is the left end,
        // the thirteenth the bottom and the last the right end.
        const float a = std::numbers::pi_v<float> * (1.0f - static_cast<float>(i) / kSteps);
        pts.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
    return pts;
}

// Repeats the first point so that a stroke through the list closes. The list must not be empty.
std::vector<Vec2> Loop(std::vector<Vec2> pts) {
    pts.push_back(pts.front());
    return pts;
}

} // namespace

Vec2 IsoPen::P(Vec3 p) const {
    // One cell along u moves 110.08 pixels right and 64 down, one along v the same amount left and
    // 64 down, and one world unit of height moves 64 up.
    return {centre_.x + kHalfCellW * (p.u - p.v), centre_.y + kUnit * (p.u + p.v) - kUnit * p.h};
}

void IsoPen::Box(float u0, float u1, float v0, float v1, float h0, float h1, const Color& base) const {
    // The first letter tells ground or top, the second the corner on screen: left, bottom, right,
    // and tt for the far one. The far ground corner is hidden, so it is not computed. Each range
    // must run from low to high, or the wrong faces are drawn.
    const Vec2 gl = P(u0, v1, h0), gb = P(u1, v1, h0), gr = P(u1, v0, h0);
    const Vec2 tl = P(u0, v1, h1), tb = P(u1, v1, h1), tr = P(u1, v0, h1), tt = P(u0, v0, h1);
    Path left, right, top;
    left.AddPolygon({gl, gb, tb, tl});
    right.AddPolygon({gb, gr, tr, tb});
    top.AddPolygon({tt, tr, tb, tl});
    c_.Fill(left, Paint::Linear(tl, base, gb, base.Shade(0.9f)));
    c_.Fill(right, Paint::Linear(tr, base.Shade(0.8f), gb, base.Shade(0.7f)));
    c_.Fill(top, Paint::Linear(tt, base.Lighten(0.3f), tb, base.Lighten(0.12f)));
    c_.Stroke({tl, tb, tr}, kEdge, kInk);
    c_.Stroke({tb, gb}, kEdge * 0.8f, kInk, 0.8f);
    c_.Stroke({tl, tt, tr}, kEdge * 0.8f, kInk, 0.6f);
    c_.Stroke({tl, gl, gb, gr, tr}, kEdge, kInk);
}

void IsoPen::Cylinder(float u, float v, float r, float h0, float h1, const Color& base, bool lid,
                      float rTop) const {
    const Vec2 b = P(u, v, h0), t = P(u, v, h1);
    const float rx = IsoRadiusX(r), ry = IsoRadiusY(r);
    // A negative rTop means the same radius as the foot; 0 brings the sides to a point.
    const float tx = IsoRadiusX(rTop < 0 ? r : rTop), ty = IsoRadiusY(rTop < 0 ? r : rTop);
    std::vector<Vec2> side = LowerArc(b, rx, ry);
    // With the top ends added, the outline runs down the left side, round the front of the foot
    // and up the right side. It stays open, so its stroke draws no straight line across the top.
    side.insert(side.begin(), {t.x - tx, t.y});
    side.push_back({t.x + tx, t.y});
    Path body;
    body.AddPolygon(side);
    body.AddEllipse(t.x, t.y, tx, ty);
    const float w = std::max(rx, tx);
    c_.Fill(body,
            Paint::Linear({b.x - w * 0.6f, b.y}, base.Lighten(0.12f), {b.x + w, b.y}, base.Shade(0.72f)));
    c_.Stroke(side, kEdge, kInk);
    if (lid) {
        Path top;
        top.AddEllipse(t.x, t.y, tx, ty);
        c_.Fill(top, Paint::Linear({t.x - tx, t.y - ty}, base.Lighten(0.32f), {t.x + tx, t.y + ty},
                                   base.Lighten(0.1f)));
        c_.Stroke(Loop(top.Contours().front()), kEdge * 0.9f, kInk);
    }
}

std::vector<Vec2> IsoPen::Upright(Vec3 centre, bool alongU, float ru, float rh, int steps) const {
    std::vector<Vec2> pts;
    for (int i = 0; i < steps; ++i) {
        // The points start at the positive end of the across axis, and the first is not repeated
        // at the end. The default of 40 steps puts them 9 degrees apart.
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(steps);
        const float across = ru * std::cos(a), up = rh * std::sin(a);
        pts.push_back(P(centre.u + (alongU ? across : 0), centre.v + (alongU ? 0 : across), centre.h + up));
    }
    return pts;
}

void IsoPen::Disc(float u, float v, float r, float h, const Color& base, float line) const {
    const Vec2 c = P(u, v, h);
    const float rx = IsoRadiusX(r), ry = IsoRadiusY(r);
    Path disc;
    disc.AddEllipse(c.x, c.y, rx, ry);
    c_.Fill(disc, Paint::Linear({c.x - rx, c.y - ry}, base.Lighten(0.25f), {c.x + rx, c.y + ry},
                                base.Shade(0.92f)));
    if (line > 0)
        c_.Stroke(Loop(disc.Contours().front()), line, kInk);
}

void IsoPen::Plane(const std::vector<Vec3>& points, const Paint& paint, float line) const {
    std::vector<Vec2> pts;
    for (const Vec3& p : points)
        pts.push_back(P(p));
    Path plane;
    plane.AddPolygon(pts);
    c_.Fill(plane, paint);
    if (line > 0)
        c_.Stroke(Loop(pts), line, kInk);
}

void IsoPen::Line(const std::vector<Vec3>& points, float width, const Color& color, float opacity) const {
    std::vector<Vec2> pts;
    for (const Vec3& p : points)
        pts.push_back(P(p));
    c_.Stroke(pts, width, color, opacity);
}

// Just the centre is projected; rx and ry are pixels, so the ball does not grow with the cell
// scale.
void IsoPen::Ball(Vec3 at, float rx, float ry, const Color& base) const {
    const Vec2 c = P(at);
    Path ball;
    ball.AddEllipse(c.x, c.y, rx, ry);
    c_.Fill(ball, Paint::Radial({c.x - rx * 0.35f, c.y - ry * 0.4f}, std::max(rx, ry) * 1.4f,
                                base.Lighten(0.25f), base.Shade(0.78f)));
    c_.Stroke(Loop(ball.Contours().front()), kEdge * 0.9f, kInk);
}

Image FinishObject(const Image& art, const Path& footprint, const Image* glow) {
    Image out(art.Width(), art.Height());
    {
        Image silhouette(art.Width(), art.Height());
        Canvas c(silhouette);
        c.Fill(footprint, pal::Ink);
        // The shadow falls a little to the lower right, away from the light.
        out.Draw(silhouette.ShadowOf(pal::Shadow.WithAlpha(0.55f), 14), 5, 3);
    }
    // The grown silhouette is filled inside as well, so it has to lie under the art. Where the art
    // is translucent the ink shows through, which is why light belongs in glow. The outline is cut
    // at the picture's edge, so the art needs a few free pixels around it.
    out.Draw(art.OutlineOf(pal::Ink, 2.2f), 0, 0);
    out.Draw(art, 0, 0);
    if (glow)
        out.Draw(*glow, 0, 0);
    return out;
}

} // namespace artgen
