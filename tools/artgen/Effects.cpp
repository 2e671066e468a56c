/*
 * Paints the full-screen effects, the wall scenes and the two ring pictures, and registers them
 * through AddEffects. Each drawing function starts with an empty image, lays shapes on it from
 * back to front and returns it. They share no state: scattered shapes take their place and size
 * from Rand, which depends on its arguments alone, so a picture comes out the same on each run and
 * on whichever thread draws it.
 */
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

Image WallScene(int which) {
    Image img(kScreenW, kScreenH);
    Canvas c(img);
    const float w = kScreenW, h = kScreenH;
    switch (which) {
    case 0: { // a room full of morning light
        c.Fill(Path().AddRect(0, 0, w, h), Paint::Linear({0, 0}, pal::Paper, {0, h}, pal::Cream));
        for (int k = 0; k < 3; ++k) {
            const float x = 500 + k * 520.0f;
            // The beam of light goes down before the window, which then covers the beam's upper
            // end.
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
        // The stars end at 0.7 of the height, just above the horizon at 0.72.
        for (int i = 0; i < 220; ++i)
            c.Fill(Path().AddCircle(Rand(i, 7) * w, Rand(i, 8) * h * 0.7f, 1.5f + 3 * Rand(i, 9)), pal::Paper,
                   0.4f + 0.6f * Rand(i, 10));
        // The lines stand 220 apart at the bottom and 40 apart at the horizon, which gives the
        // depth. From k = 6 outwards they start beyond the sides of the picture and still cross
        // the floor near the horizon.
        for (int k = -12; k <= 12; ++k) {
            c.Stroke({{w / 2 + k * 220.0f, h}, {w / 2 + k * 40.0f, h * 0.72f}}, 2, pal::Sky, 0.3f);
        }
        for (int r = 0; r < 6; ++r) {
            // Squaring r widens the gaps towards the viewer: the lines lie 0, 14, 56, 126, 224 and
            // 350 below the horizon, the last at about 1272 of 1280.
            const float y = h * 0.72f + r * r * 14.0f;
            c.Stroke({{0, y}, {w, y}}, 2, pal::Sky, 0.25f);
        }
        break;
    }
    case 2: { // a wall with a crack running through it
        c.Fill(Path().AddRect(0, 0, w, h),
               Paint::Linear({0, 0}, pal::WallFace.Lighten(0.2f), {0, h}, pal::WallFace.Shade(0.8f)));
        for (int row = 0; row < 16; ++row) {
            const float y = row * 80.0f;
            c.Stroke({{0, y}, {w, y}}, 3, pal::Ink, 0.18f);
            for (int col = 0; col < 14; ++col) {
                // Odd rows shift by half a brick. Fourteen columns reach x = 2340 in even rows,
                // past the right edge at 2304.
                const float x = col * 180.0f + (row % 2) * 90.0f;
                c.Stroke({{x, y}, {x, y + 80}}, 3, pal::Ink, 0.18f);
            }
        }
        std::vector<Vec2> crack;
        // The last point lies at y = 24 * 54 = 1296, so the crack runs out of the picture at the
        // bottom.
        for (int i = 0; i <= 24; ++i)
            crack.push_back({w * 0.3f + i * 40.0f + 60 * Rand(i, 11), i * 54.0f});
        c.Stroke(crack, 14, pal::Ink, 0.85f);
        // The thin gold line follows the same points as the dark one and must come after it to
        // show as light inside the crack.
        c.Stroke(crack, 4, pal::Gold.Lighten(0.4f), 0.9f);
        break;
    }
    default: { // a flower field under a soft sky
        c.Fill(Path().AddRect(0, 0, w, h),
               Paint::Linear({0, 0}, pal::Sky.Lighten(0.3f), {0, h * 0.6f}, pal::Peach.Lighten(0.3f)));
        Path field;
        field.MoveTo(0, h).LineTo(0, h * 0.55f);
        // 2304 is 36 * 64, so the last step lands exactly on the right edge.
        for (int x = 0; x <= kScreenW; x += 64)
            field.LineTo(static_cast<float>(x), h * 0.55f - 30 * std::sin(x * 0.004f));
        field.LineTo(w, h).Close();
        c.Fill(field, Paint::Linear({0, h * 0.5f}, pal::Mint, {0, h}, pal::Leaf));
        for (int i = 0; i < 260; ++i) {
            const float y = h * 0.6f + Rand(i, 12) * h * 0.4f;
            // Flowers grow from radius 4 at the far end to almost 14 at the bottom, for depth.
            const float r = 4 + 10 * (y - h * 0.6f) / (h * 0.4f);
            const Color tones[] = {pal::Coral, pal::Gold, pal::Paper, pal::Lilac};
            c.Fill(Path().AddCircle(Rand(i, 13) * w, y, r), tones[i % 4]);
        }
        break;
    }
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
        "WallImage entries i = 0 (morning room), 1 (night sky), 2 (cracked wall), 3 (flower field)");
    // The closure takes i by value, because it may run after the loop has ended.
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
