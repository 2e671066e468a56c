#include "Canvas.h"
#include "Catalogue.h"
#include "Palette.h"
#include "UiKit.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace artgen {

namespace {

// Full screen in world units (20 high, a little wider than 16:9) at the world sprite scale.
constexpr int kScreenW = 2304, kScreenH = 1280;
constexpr float kPi = std::numbers::pi_v<float>;

// A well-mixed hash, so that scattered things do not line up.
float Rand(int i, int salt) {
    // The result is a multiple of 1/100000 from 0 to 0.99999. The salt separates the properties of
    // one item: with the same salt for x and y, the points would line up on a diagonal. The
    // products overflow, which is well defined for unsigned numbers.
    uint32_t h = static_cast<uint32_t>(i) * 0x9e3779b9u + static_cast<uint32_t>(salt) * 0x85ebca6bu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return static_cast<float>(h % 100000u) / 100000.0f;
}

Image Fragrance() {
    // A warm scent in the air: a pink glow at the edges and drifting petals.
    Image img(kScreenW, kScreenH);
    Canvas c(img);
    // Both stops are the same rose, so just the opacity changes. The corners lie about 1318 from
    // the centre, a little past the radius of 1300, and so get the full edge colour.
    c.Fill(Path().AddRect(0, 0, kScreenW, kScreenH),
           Paint::Radial({kScreenW / 2.0f, kScreenH / 2.0f}, 1300, pal::Rose.WithAlpha(0.0f),
                         pal::Rose.WithAlpha(0.55f)));
    for (int i = 0; i < 70; ++i) {
        const float x = Rand(i, 1) * kScreenW, y = Rand(i, 2) * kScreenH, r = 10 + 14 * Rand(i, 3);
        Path petal;
        petal.MoveTo(0, -r).QuadTo(r, 0, 0, r).QuadTo(-r * 0.6f, 0, 0, -r).Close();
        // Rotation comes first, while the petal is still centred on the origin; after the
        // translation it would swing around the picture's corner.
        c.Fill(petal.Transformed(Affine::Rotate(Rand(i, 4) * 2 * kPi).Then(Affine::Translate(x, y))),
               (i % 3 ? pal::Rose : pal::Peach).Lighten(0.3f), 0.55f + 0.3f * Rand(i, 5));
    }
    return img;
}

// Sepia tones of an old print, from paper to the darkest shadow.
Color Sepia(float t) {
    const Color light = Color::Hex(0xeadbbd), dark = Color::Hex(0x4a3426);
    return light.Mix(dark, t);
}

// A photograph fifty years old, pinned to the archive wall: in sepia, a bearded keeper in his cap and
// coat stands beside the great lens (its drum of prisms in brass rings, the bull's-eye in the middle).
// It sits in the upper two thirds of the screen, above the talk window.
void KeeperPhotograph(Canvas& c, float w, float h) {
    c.Fill(Path().AddRect(0, 0, w, h), Paint::Linear({0, 0}, pal::WoodDark, {0, h}, pal::WoodDark.Shade(0.7f)));
    const float pw = 1080, ph = 760, px = (w - pw) / 2, py = 90;
    c.Fill(Path().AddRoundRect(px - 36 + 14, py - 36 + 18, pw + 72, ph + 72, 10), pal::Shadow, 0.5f);
    c.Fill(Path().AddRoundRect(px - 36, py - 36, pw + 72, ph + 72, 10), Color::Hex(0xf4ecdc));
    c.Fill(Path().AddRect(px, py, pw, ph), Paint::Linear({px, py}, Sepia(0.25f), {px, py + ph}, Sepia(0.45f)));
    // The lamp room's window bars behind them.
    for (int k = 1; k < 6; ++k)
        c.Stroke({{px + k * pw / 6, py}, {px + k * pw / 6, py + ph * 0.62f}}, 10, Sepia(0.55f), 0.6f);
    c.Stroke({{px, py + ph * 0.62f}, {px + pw, py + ph * 0.62f}}, 14, Sepia(0.6f), 0.7f);
    c.Fill(Path().AddRect(px, py + ph * 0.62f, pw, ph * 0.38f), Sepia(0.5f), 0.6f);
    // The lens: a tall drum on a pedestal, at the right.
    const float lx = px + pw * 0.66f, top = py + 110, bottom = py + ph - 170;
    c.Fill(Path().AddRect(lx - 70, bottom, 140, 120), Sepia(0.75f));
    c.Fill(Path().AddRoundRect(lx - 170, top, 340, bottom - top, 60), Sepia(0.32f));
    for (int k = 0; k < 7; ++k) {
        const float y = top + 40 + k * (bottom - top - 80) / 6;
        c.Stroke({{lx - 166, y}, {lx + 166, y}}, 9, Sepia(0.68f));
    }
    for (int k = 4; k >= 1; --k)
        c.Fill(Path().AddCircle(lx, (top + bottom) / 2, 26.0f * k), Sepia(0.1f + 0.06f * k), 0.8f);
    c.Fill(Path().AddEllipse(lx, top, 150, 30), Sepia(0.7f));
    c.Fill(Path().AddCircle(lx, top - 40, 26), Sepia(0.7f));
    // The keeper, at the left of the lens, one hand on its pedestal.
    const float kx = px + pw * 0.33f, feet = py + ph - 60;
    c.Fill(Path().AddPolygon({{kx - 105, feet - 40}, {kx + 105, feet - 40}, {kx + 80, feet - 380},
                              {kx - 80, feet - 380}}),
           Sepia(0.8f)); // the long coat
    c.Fill(Path().AddRect(kx - 70, feet - 40, 50, 40), Sepia(0.9f));
    c.Fill(Path().AddRect(kx + 20, feet - 40, 50, 40), Sepia(0.9f));
    for (int k = 0; k < 4; ++k)
        c.Fill(Path().AddCircle(kx + 12, feet - 340 + k * 70, 8), Sepia(0.35f));
    c.Stroke({{kx + 80, feet - 350}, {kx + 190, feet - 250}, {lx - 90, bottom + 20}}, 40, Sepia(0.8f));
    c.Fill(Path().AddEllipse(kx, feet - 470, 80, 90), Sepia(0.3f)); // the face
    Path beard;
    beard.MoveTo(kx - 78, feet - 470)
        .QuadTo(kx - 70, feet - 360, kx, feet - 350)
        .QuadTo(kx + 70, feet - 360, kx + 78, feet - 470)
        .QuadTo(kx, feet - 420, kx - 78, feet - 470)
        .Close();
    c.Fill(beard, Sepia(0.08f));
    c.Fill(Path().AddRect(kx - 88, feet - 570, 176, 60), Sepia(0.85f)); // the cap
    c.Fill(Path().AddEllipse(kx + 20, feet - 512, 110, 16), Sepia(0.9f));
    c.Fill(Path().AddCircle(kx, feet - 550, 12), Sepia(0.2f)); // its badge
    for (float ex : {kx - 28, kx + 28})
        c.Fill(Path().AddCircle(ex, feet - 480, 8), Sepia(0.9f));
    // Age: a vignette, spots and a corner torn off.
    c.Fill(Path().AddRect(px, py, pw, ph),
           Paint::Radial({px + pw / 2, py + ph / 2}, 700, Sepia(0.5f).WithAlpha(0), Sepia(0.9f).WithAlpha(0.55f)));
    for (int i = 0; i < 60; ++i)
        c.Fill(Path().AddCircle(px + Rand(i, 31) * pw, py + Rand(i, 32) * ph, 1 + 4 * Rand(i, 33)), Sepia(0.05f),
               0.5f);
    c.Fill(Path().AddPolygon({{px + pw + 36, py + ph - 70}, {px + pw + 36, py + ph + 36}, {px + pw - 90, py + ph + 36}}),
           pal::WoodDark.Shade(0.85f));
    c.Fill(Path().AddCircle(w / 2, py - 10, 16), pal::Coral); // the pin
}

// The cape as the first keeper drew it: ink on yellowed paper, the town at the left, the path up the
// headland, the lighthouse, the sea with its waves, a compass, and the signpost ringed in red.
void CapeMap(Canvas& c, float w, float h) {
    c.Fill(Path().AddRect(0, 0, w, h), Paint::Linear({0, 0}, pal::WoodDark, {0, h}, pal::WoodDark.Shade(0.7f)));
    const float mw = 1500, mh = 800, mx = (w - mw) / 2, my = 70;
    c.Fill(Path().AddRect(mx + 16, my + 20, mw, mh), pal::Shadow, 0.5f);
    c.Fill(Path().AddRect(mx, my, mw, mh),
           Paint::Radial({mx + mw / 2, my + mh / 2}, 900, Color::Hex(0xf1e2bd), Color::Hex(0xc9a877)));
    const Color ink = Color::Hex(0x4a3222);
    // The land lies below the coast, which rises from the harbour at the left to the headland; the sea
    // fills the rest above it.
    const auto coastY = [&](float x) {
        const float t = (x - mx) / mw;
        return my + mh - 170 - 520 * std::sin(t * kPi * 0.9f) * (0.7f + 0.3f * t) + 12 * std::sin(t * 41);
    };
    std::vector<Vec2> coast;
    for (int i = 0; i <= 60; ++i) {
        const float x = mx + mw * static_cast<float>(i) / 60.0f;
        coast.push_back({x, coastY(x)});
    }
    Path sea;
    sea.MoveTo(mx, my);
    for (const Vec2& p : coast)
        sea.LineTo(p.x, p.y);
    sea.LineTo(mx + mw, my).Close();
    c.Fill(sea, pal::Sky.Shade(0.9f), 0.45f);
    c.Stroke(coast, 5, ink, 0.9f);
    for (int i = 0; i < 40; ++i) { // waves, only out at sea
        const float x = mx + 60 + Rand(i, 41) * (mw - 140), y = my + 40 + Rand(i, 42) * (mh - 80);
        if (y > coastY(x) - 40 || (x < mx + 320 && y < my + 260))
            continue;
        c.Stroke({{x, y}, {x + 14, y - 10}, {x + 28, y}, {x + 42, y - 10}}, 3, ink, 0.5f);
    }
    // The town: little houses by the harbour at the lower left.
    for (int k = 0; k < 6; ++k) {
        const float x = mx + 90 + (k % 3) * 70.0f, y = my + 650 + (k / 3) * 80.0f;
        c.Stroke({{x, y + 40}, {x, y}, {x + 24, y - 24}, {x + 48, y}, {x + 48, y + 40}, {x, y + 40}}, 4, ink, 0.85f);
    }
    // The path from the town up the headland, dashed, to the signpost.
    std::vector<Vec2> path = {{mx + 320, my + 690}, {mx + 470, my + 600}, {mx + 600, my + 470},
                              {mx + 760, my + 380}, {mx + 930, coastY(mx + 930) + 90}};
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const Vec2 a = path[i], b = path[i + 1];
        for (int d = 0; d < 4; ++d) {
            const float t0 = d / 4.0f, t1 = t0 + 0.14f;
            c.Stroke({{a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0}, {a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1}},
                     5, ink, 0.85f);
        }
    }
    // The lighthouse on the headland, its beams out over the sea.
    const float lx = mx + 700, ly = coastY(mx + 700) - 20;
    c.Stroke({{lx - 26, ly + 80}, {lx - 14, ly - 40}, {lx + 14, ly - 40}, {lx + 26, ly + 80}, {lx - 26, ly + 80}}, 5,
             ink);
    c.Stroke({{lx - 20, ly - 40}, {lx, ly - 70}, {lx + 20, ly - 40}}, 5, ink);
    for (float k : {-0.5f, 0.0f, 0.5f})
        c.Stroke({{lx - 30, ly - 52}, {lx - 120, ly - 52 + 120 * k}}, 3, ink, 0.5f);
    // The signpost at the end of the path, ringed in red with an X: where the prism lies.
    const Vec2 sp = {path.back().x, path.back().y - 20};
    c.Stroke({{sp.x, sp.y + 30}, {sp.x, sp.y - 40}}, 5, ink);
    c.Stroke({{sp.x - 30, sp.y - 30}, {sp.x + 34, sp.y - 30}}, 6, ink);
    c.Stroke({{sp.x - 22, sp.y - 12}, {sp.x + 26, sp.y - 12}}, 6, ink);
    Path ring;
    ring.AddEllipse(sp.x, sp.y, 74, 62);
    c.Stroke(ring.Contours().front(), 7, pal::Coral.Shade(0.85f), 0.9f);
    c.Stroke({{sp.x + 50, sp.y + 40}, {sp.x + 90, sp.y + 80}}, 7, pal::Coral.Shade(0.85f), 0.9f);
    c.Stroke({{sp.x + 90, sp.y + 40}, {sp.x + 50, sp.y + 80}}, 7, pal::Coral.Shade(0.85f), 0.9f);
    // A compass rose at the upper left.
    const float cx = mx + 170, cy = my + 160;
    c.Fill(Path().AddPolygon({{cx, cy - 80}, {cx + 18, cy}, {cx, cy + 80}, {cx - 18, cy}}), ink, 0.85f);
    c.Fill(Path().AddPolygon({{cx - 80, cy}, {cx, cy - 14}, {cx + 80, cy}, {cx, cy + 14}}), ink, 0.6f);
    c.Fill(Path().AddCircle(cx, cy, 8), Color::Hex(0xf1e2bd));
    // Folds and a burnt edge.
    c.Stroke({{mx + mw / 2, my}, {mx + mw / 2, my + mh}}, 3, ink, 0.15f);
    c.Stroke({{mx, my + mh / 2}, {mx + mw, my + mh / 2}}, 3, ink, 0.15f);
    Path edge;
    edge.AddRect(mx, my, mw, mh);
    c.Stroke(edge.Contours().front(), 10, Color::Hex(0x8a5e3a), 0.6f);
}

Image WallScene(int which) {
    Image img(kScreenW, kScreenH);
    Canvas c(img);
    const float w = kScreenW, h = kScreenH;
    switch (which) {
    case 0: { // a room full of morning light
        c.Fill(Path().AddRect(0, 0, w, h), Paint::Linear({0, 0}, pal::Paper, {0, h}, pal::Cream));
        for (int k = 0; k < 3; ++k) {
            const float x = 500 + k * 520.0f;
            c.Fill(Path().AddPolygon({{x, 160}, {x + 300, 160}, {x + 500, h}, {x + 80, h}}),
                   pal::Gold.Lighten(0.6f), 0.35f);
            c.Fill(Path().AddRoundRect(x, 120, 300, 420, 20), pal::Sky.Lighten(0.5f));
            c.Stroke({{x + 150, 120}, {x + 150, 540}}, 14, pal::Paper);
            c.Stroke({{x, 330}, {x + 300, 330}}, 14, pal::Paper);
        }
        break;
    }
    case 1: { // the night sky over an endless floor
        c.Fill(Path().AddRect(0, 0, w, h), Paint::Linear({0, 0}, pal::NavyDeep, {0, h}, pal::NavyLight));
        for (int i = 0; i < 220; ++i)
            c.Fill(Path().AddCircle(Rand(i, 7) * w, Rand(i, 8) * h * 0.7f, 1.5f + 3 * Rand(i, 9)), pal::Paper,
                   0.4f + 0.6f * Rand(i, 10));
        for (int k = -12; k <= 12; ++k) {
            c.Stroke({{w / 2 + k * 220.0f, h}, {w / 2 + k * 40.0f, h * 0.72f}}, 2, pal::Sky, 0.3f);
        }
        for (int r = 0; r < 6; ++r) {
            const float y = h * 0.72f + r * r * 14.0f;
            c.Stroke({{0, y}, {w, y}}, 2, pal::Sky, 0.25f);
        }
        break;
    }
    case 2: // the old photograph of the first keeper at the lens
        KeeperPhotograph(c, w, h);
        break;
    default: // the first keeper's hand-drawn map of the cape
        CapeMap(c, w, h);
        break;
    }
    return img;
}

Image Rings(bool clock) {
    Image img(1024, 1024);
    Canvas c(img);
    const float cx = 512, cy = 512;
    if (clock) { // the time leap: a clock face of light
        for (int k = 0; k < 4; ++k)
            c.Fill(Path().AddRing(cx, cy, 480 - k * 90.0f, 470 - k * 90.0f), pal::Sky.Lighten(0.5f),
                   0.8f - k * 0.15f);
        for (int i = 0; i < 12; ++i) {
            const float a = static_cast<float>(i) * kPi / 6;
            c.Stroke({{cx + 400 * std::cos(a), cy + 400 * std::sin(a)},
                      {cx + 450 * std::cos(a), cy + 450 * std::sin(a)}},
                     i % 3 ? 6.0f : 12.0f, pal::Paper, 0.9f);
        }
        c.Stroke({{cx, cy}, {cx, cy - 300}}, 14, pal::Gold);
        c.Stroke({{cx, cy}, {cx + 200, cy + 80}}, 10, pal::Gold);
        c.Fill(Path().AddCircle(cx, cy, 18), pal::Gold);
    } else { // resonance: ripples spreading out
        // The last ripple has an outer radius of 462, within the half width of 512, and an opacity
        // of 0.24; an eighth would cross the picture's edge.
        for (int k = 0; k < 7; ++k) {
            const float r = 70 + k * 64.0f;
            c.Fill(Path().AddRing(cx, cy, r + 8, r), pal::Lilac.Lighten(0.4f), 0.9f - k * 0.11f);
        }
        c.Fill(Path().AddCircle(cx, cy, 60),
               Paint::Radial({cx, cy}, 60, pal::Paper, pal::Lilac.WithAlpha(0)));
    }
    return img;
}

} // namespace

void AddEffects(Catalogue& cat) {
    cat.BeginGroup("Effects/Fragrance.png", kScreenW, kScreenH, "centre (world sprite, 64 px/unit)",
                   "The fragrance image of effectObj (fragrance, half_black, burning, flashing)");
    cat.Add("Effects/Fragrance.png", kScreenW, kScreenH, Fragrance);
    cat.BeginGroup(
        "Effects/Wall_<i>.png", kScreenW, kScreenH, "centre (world sprite, 64 px/unit)",
        "WallImage entries i = 0 (morning room), 1 (night sky), 2 (the first keeper at the lens, an old "
        "photograph), 3 (the first keeper's map of the cape)");
    for (int i = 0; i < 4; ++i)
        cat.Add("Effects/Wall_" + std::to_string(i) + ".png", kScreenW, kScreenH,
                [i] { return WallScene(i); });
    cat.BeginGroup("Effects/TimeLeap.png", 1024, 1024, "centre", "Time-leap effect (timeleapEffectObj)");
    cat.Add("Effects/TimeLeap.png", 1024, 1024, [] { return Rings(true); });
    cat.BeginGroup("Effects/Resonance.png", 1024, 1024, "centre", "Resonance ripples (kyomeiEffectObj)");
    cat.Add("Effects/Resonance.png", 1024, 1024, [] { return Rings(false); });
    cat.BeginGroup("Effects/Solid.png", 64, 64, "stretch",
                   "Plain white sprite tinted by code (SolidPlayerScreen, effectObjImage)");
    cat.Add("Effects/Solid.png", 64, 64, [] { return ui::Solid(64, pal::White); });
}

} // namespace artgen
