/*
 * Draws the diamond-shaped overlays that mark a map cell and registers them in a catalogue.
 * Diamond() gives the cell outline shrunk by an inset, DiamondRing() turns two such outlines into
 * a hollow band, and the picture functions stack fills and strokes of these on a fresh image.
 * Later fills cover earlier ones, so the drawing order is part of the picture. AddMarkers() opens
 * a group first, then adds its pictures as callables that draw one image from a captured index or
 * colour.
 */
#include "Canvas.h"
#include "Catalogue.h"
#include "Palette.h"

#include <cmath>
#include <numbers>

namespace artgen {

namespace {

// One map cell as a picture: 3.44 × 2 world units.
constexpr int kMarkerW = 220, kMarkerH = 128;

// Corners run top, right, bottom, left. The inset counts pixels vertically and 1.72 times as many
// horizontally, which matches the picture's own ratio (110 / 64), so the sides keep their slope:
// Diamond(10) has half-axes of 92.8 and 54.
std::vector<Vec2> Diamond(float inset) {
    const float cx = kMarkerW / 2.0f, cy = kMarkerH / 2.0f;
    const float hx = cx - inset * 1.72f, hy = cy - inset;
    return {{cx, cy - hy}, {cx + hx, cy}, {cx, cy + hy}, {cx - hx, cy}};
}

Path DiamondRing(float outerInset, float innerInset) {
    Path p;
    p.AddPolygon(Diamond(outerInset));
    // The inner outline must run against the outer one to cut a hole. AddPolygon() would turn it
    // back, and so would Close(), so it is added point by point and left open.
    auto inner = Diamond(innerInset);
    std::reverse(inner.begin(), inner.end());
    p.MoveTo(inner[0].x, inner[0].y);
    for (size_t i = 1; i < inner.size(); ++i)
        p.LineTo(inner[i].x, inner[i].y);
    return p;
}

Image Entrance(int frame, int frames) {
    Image img(kMarkerW, kMarkerH);
    Canvas c(img);
    // Stays below 1, so the frame after the last would equal frame 0 and the loop has no jump.
    // With 8 frames, pulse is 0.5 at frame 0, 1 at frame 2 and 0 at frame 6.
    const float t = static_cast<float>(frame) / static_cast<float>(frames);
    const float pulse = 0.5f + 0.5f * std::sin(t * 2 * std::numbers::pi_v<float>);
    // A soft glow, a gold ring and a spark that runs round it.
    Path glow;
    glow.AddPolygon(Diamond(6));
    c.Fill(glow,
           Paint::Radial({kMarkerW / 2.0f, kMarkerH / 2.0f}, 110,
                         pal::Gold.WithAlpha(0.45f * (0.6f + 0.4f * pulse)), pal::Gold.WithAlpha(0.0f)));
    c.Fill(DiamondRing(10 + 4 * pulse, 16 + 4 * pulse), pal::Gold.Lighten(0.3f), 0.95f);
    c.Fill(DiamondRing(26 + 3 * pulse, 29 + 3 * pulse), pal::White, 0.55f);
    // Inset 13 is the middle of the gold band (10 to 16) and grows with the same pulse, so the
    // spark stays on the band.
    const auto d = Diamond(13 + 4 * pulse);
    // One lap per loop: the whole part picks the side, the fraction the place on it. Frame 3 of 8
    // gives u = 1.5, halfway from the right corner to the bottom one.
    const float u = t * 4.0f;
    const int edge = static_cast<int>(u) % 4;
    const float f = u - std::floor(u);
    const Vec2 a = d[edge], b = d[(edge + 1) % 4];
    const Vec2 spark{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
    c.Fill(Path().AddCircle(spark.x, spark.y, 6),
           Paint::Radial(spark, 7, pal::White, pal::Gold.WithAlpha(0)));
    // An arrow pointing inwards: the way through.
    const float lift = 6 * pulse;
    // The dark arrow lies 2 pixels lower and is wider than the white one drawn over it, so the
    // white stays readable on a light floor.
    c.Stroke(
        {{kMarkerW / 2.0f - 16, 50 - lift}, {kMarkerW / 2.0f, 66 - lift}, {kMarkerW / 2.0f + 16, 50 - lift}},
        7, pal::Ink, 0.6f);
    c.Stroke(
        {{kMarkerW / 2.0f - 16, 48 - lift}, {kMarkerW / 2.0f, 64 - lift}, {kMarkerW / 2.0f + 16, 48 - lift}},
        4.5f, pal::White);
    return img;
}

Image DebugTile(const Color& tone) {
    Image img(kMarkerW, kMarkerH);
    Canvas c(img);
    Path p;
    p.AddPolygon(Diamond(3));
    c.Fill(p, tone.WithAlpha(0.42f));
    c.Fill(DiamondRing(3, 6), tone.Shade(0.8f), 0.9f);
    return img;
}

Image Cursor(int kind) {
    Image img(kMarkerW, kMarkerH);
    Canvas c(img);
    const Color tone = kind == 0 ? pal::White : (kind == 1 ? pal::Coral : pal::Gold);
    Path fill;
    fill.AddPolygon(Diamond(8));
    c.Fill(fill, Paint::Radial({kMarkerW / 2.0f, kMarkerH / 2.0f}, 100, tone.WithAlpha(0.15f),
                               tone.WithAlpha(0.45f)));
    // Reaches one inset step beyond the coloured ring on both sides, which leaves a thin dark edge
    // around it.
    c.Fill(DiamondRing(5, 12), pal::Ink, 0.35f);
    c.Fill(DiamondRing(6, 11), tone);
    const float cx = kMarkerW / 2.0f, cy = kMarkerH / 2.0f;
    if (kind == 1) { // not walkable: a cross
        c.Stroke({{cx - 18, cy - 11}, {cx + 18, cy + 11}}, 6, tone);
        c.Stroke({{cx + 18, cy - 11}, {cx - 18, cy + 11}}, 6, tone);
    } else if (kind == 2) { // something to look at: a sparkle
        Path star;
        for (int i = 0; i < 8; ++i) {
            // Radii alternate between 18 and 6, starting straight up, which makes four points. The
            // factor 1.3 widens the star, so its side tips lie 23.4 pixels from the centre.
            const float r = i % 2 ? 6.0f : 18.0f;
            const float a =
                static_cast<float>(i) * std::numbers::pi_v<float> / 4 - std::numbers::pi_v<float> / 2;
            if (i == 0)
                star.MoveTo(cx + r * std::cos(a) * 1.3f, cy + r * std::sin(a));
            else
                star.LineTo(cx + r * std::cos(a) * 1.3f, cy + r * std::sin(a));
        }
        star.Close();
        c.Fill(star, pal::White);
    } else {
        c.Fill(Path().AddEllipse(cx, cy, 14, 8), pal::White, 0.9f);
    }
    return img;
}

} // namespace

void AddMarkers(Catalogue& cat) {
    constexpr int kFrames = 8;
    cat.BeginGroup("Markers/Entrance_<i>.png", kMarkerW, kMarkerH, "centre (cell centre)",
                   "Entrance marker (entranceHex), idle animation frames i = 0-7 at 8 frames/s, loop");
    for (int i = 0; i < kFrames; ++i)
        cat.Add("Markers/Entrance_" + std::to_string(i) + ".png", kMarkerW, kMarkerH,
                [i] { return Entrance(i, kFrames); });

    cat.BeginGroup("Markers/Debug_<Colour>.png", kMarkerW, kMarkerH, "centre",
                   "Developer cell markers blackHex, whiteHex, blueHex, yellowHex (Colour = Black, White, "
                   "Blue, Yellow)");
    const std::pair<const char*, Color> debug[] = {
        {"Black", pal::Ink}, {"White", pal::White}, {"Blue", pal::Blue}, {"Yellow", pal::Gold}};
    for (const auto& [name, tone] : debug)
        cat.Add(std::string("Markers/Debug_") + name + ".png", kMarkerW, kMarkerH,
                [tone] { return DebugTile(tone); });

    cat.BeginGroup(
        "Markers/Cursor_<k>.png", kMarkerW, kMarkerH, "centre",
        "Touch cursors: Walk (selectHex, floor), Blocked (selectHex2, cannot go), Look (selectHex3, "
        "something to walk up to)");
    const char* cursors[] = {"Walk", "Blocked", "Look"};
    // The position in the name list is also the kind passed to Cursor(), so the two must stay in
    // the same order.
    for (int k = 0; k < 3; ++k)
        cat.Add(std::string("Markers/Cursor_") + cursors[k] + ".png", kMarkerW, kMarkerH,
                [k] { return Cursor(k); });
}

} // namespace artgen
