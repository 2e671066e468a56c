/*
 * Draws the emotion balloons and the two event marker frames, and lists them in the catalogue.
 * AddBalloons only registers names, sizes and render callbacks; the drawing happens later, when a
 * callback runs Balloon or EventMarker. The main shapes go onto a separate layer first, so that
 * outline and shadow follow the finished silhouette. A balloon's kind number links the name table
 * in AddBalloons to the cases in Balloon.
 */
#include "Canvas.h"
#include "Catalogue.h"
#include "Glyphs.h"
#include "Palette.h"

#include <cmath>
#include <numbers>

namespace artgen {

namespace {

// The coordinates below are written out for 128 px, so changing this alone would not scale the
// drawings.
constexpr int kSize = 128;

// The speech bubble: a rounded body with a tail pointing down at the head below.
void Bubble(Canvas& c) {
    Path body;
    body.AddRoundRect(10, 8, 108, 84, 34);
    // The tail starts at y = 86, inside the body that ends at 92, so the two join without a seam.
    body.MoveTo(52, 86).LineTo(64, 118).LineTo(78, 86).Close();
    // Composited straight onto the image, so a transform set on c would have no effect here.
    Image& img = c.Target();
    Image layer(img.Width(), img.Height());
    Canvas lc(layer);
    lc.Fill(body, pal::Paper);
    Image out = layer.OutlineOf(pal::Ink, 3.0f);
    out.Draw(layer, 0, 0);
    img.Draw(out.ShadowOf(pal::Shadow, 6), 2, 4);
    img.Draw(out, 0, 0);
}

// Scale changes only widths and the dot's radius: the bar stays between y = 14 and 74 and the
// dot's centre at 96. At scale 1 the dot ends at 104, where the gradient does too.
void Bang(Canvas& c, float x, float scale) {
    Path p;
    p.MoveTo(x - 9 * scale, 14)
        .LineTo(x + 9 * scale, 14)
        .LineTo(x + 4 * scale, 74)
        .LineTo(x - 4 * scale, 74)
        .Close();
    p.AddCircle(x, 96, 8 * scale);
    Image& img = c.Target();
    Image layer(img.Width(), img.Height());
    Canvas lc(layer);
    lc.Fill(p, Paint::Linear({x, 14}, pal::Gold.Lighten(0.3f), {x, 104}, pal::Coral));
    Image out = layer.OutlineOf(pal::Ink, 3.5f);
    out.Draw(layer, 0, 0);
    img.Draw(out, 0, 0);
}

Image Balloon(int kind) {
    Image img(kSize, kSize);
    Canvas c(img);
    const float cx = 64, cy = 50;
    switch (kind) {
    case 0:
        Bang(c, 64, 1.0f);
        break; // surprised
    case 1:
        Bang(c, 46, 0.9f), Bang(c, 82, 0.9f);
        break; // big surprise
    case 2:    // silence
        Bubble(c);
        for (int i = 0; i < 3; ++i)
            c.Fill(Path().AddCircle(40 + i * 24.0f, cy, 6), pal::Ink);
        break;
    case 3: // sleep
        Bubble(c);
        Glyphs::Draw(c, "Z", 34, 24, 30, 6, pal::Blue);
        Glyphs::Draw(c, "Z", 72, 46, 20, 5, pal::Blue.Lighten(0.3f));
        break;
    case 4: // talk: a cheerful note
        Bubble(c);
        c.Fill(Path().AddEllipse(52, 64, 12, 9), pal::Coral);
        c.Stroke({{62, 62}, {62, 26}, {84, 32}, {84, 44}, {62, 40}}, 6, pal::Coral);
        break;
    case 5: { // sweat
        Bubble(c);
        Path drop;
        drop.MoveTo(64, 20).CubicTo(84, 46, 86, 74, 64, 74).CubicTo(42, 74, 44, 46, 64, 20).Close();
        c.Fill(drop, Paint::Linear({54, 24}, pal::Sky.Lighten(0.4f), {70, 74}, pal::Blue));
        c.Fill(Path().AddEllipse(58, 56, 4, 7), pal::White, 0.8f);
        break;
    }
    case 6: { // confusion: a spiral
        Bubble(c);
        std::vector<Vec2> spiral;
        // About 2.7 turns (60 × 0.28 = 16.8 radians) while the radius grows from 2 to 29 px, which
        // keeps inside the body's half height of 42.
        for (int i = 0; i <= 60; ++i) {
            const float a = static_cast<float>(i) * 0.28f;
            const float r = 2.0f + static_cast<float>(i) * 0.45f;
            spiral.push_back({cx + r * std::cos(a), cy + r * std::sin(a) * 0.9f});
        }
        c.Stroke(spiral, 5, pal::Berry);
        break;
    }
    case 7: // question
        Bubble(c);
        Glyphs::Draw(c, "?", 50, 22, 54, 9, pal::Teal);
        break;
    default: { // conceive: an idea lights up
        Bubble(c);
        c.Fill(Path().AddCircle(cx, cy - 6, 20),
               Paint::Radial({cx - 6, cy - 12}, 24, pal::Gold.Lighten(0.6f), pal::Gold));
        c.Fill(Path().AddRoundRect(cx - 9, cy + 12, 18, 12, 4), pal::Stone);
        for (int k = 0; k < 5; ++k) {
            // Rays at 18, 54, 90, 126 and 162 degrees; the minus sign points them up because y
            // grows downwards. The middle one ends at y = 44 − 34 = 10, just inside the body's top
            // at 8.
            const float a = -std::numbers::pi_v<float> * (0.1f + 0.2f * static_cast<float>(k));
            c.Stroke({{cx + 26 * std::cos(a), cy - 6 + 26 * std::sin(a)},
                      {cx + 34 * std::cos(a), cy - 6 + 34 * std::sin(a)}},
                     4, pal::Gold.Shade(0.9f));
        }
        break;
    }
    }
    return img;
}

Image EventMarker(int frame) {
    Image img(96, 112);
    Canvas c(img);
    // The second frame moves the whole marker, shadow included, up 8 px in a picture of the same
    // size, so the pivot stays put.
    const float lift = frame == 0 ? 0.0f : -8.0f;
    Image layer(96, 112);
    Canvas lc(layer);
    Path p;
    p.AddRoundRect(18, 10 + lift, 60, 60, 22);
    p.MoveTo(38, 64 + lift).LineTo(48, 86 + lift).LineTo(58, 64 + lift).Close();
    lc.Fill(p, Paint::Linear({48, 10 + lift}, pal::Gold.Lighten(0.35f), {48, 86 + lift}, pal::Coral));
    Image out = layer.OutlineOf(pal::Ink, 3.0f);
    out.Draw(layer, 0, 0);
    img.Draw(out.ShadowOf(pal::Shadow, 6), 2, 4);
    img.Draw(out, 0, 0);
    c.Fill(Path().AddRoundRect(43, 20 + lift, 10, 28, 5), pal::White);
    c.Fill(Path().AddCircle(48, 56 + lift, 5.5f), pal::White);
    return img;
}

} // namespace

void AddBalloons(Catalogue& cat) {
    cat.BeginGroup(
        "Balloons/<name>.png", kSize, kSize, "bottom centre (64, 120): above the head",
        "Emotion balloons by kind: surprised, bigSurprised (no frame), silence, sleep, talk, sweat, "
        "confusion, question, conceive (with the balloon frame)");
    const char* names[] = {"surprised", "bigSurprised", "silence",  "sleep",   "talk",
                           "sweat",     "confusion",    "question", "conceive"};
    // k is captured by value because the callback runs after this loop has ended. The order of
    // names must match the cases in Balloon; 8, conceive, falls to its default.
    for (int k = 0; k < 9; ++k)
        cat.Add(std::string("Balloons/") + names[k] + ".png", kSize, kSize, [k] { return Balloon(k); });
    cat.BeginGroup("Balloons/EventMarker_<i>.png", 96, 112, "bottom centre (48, 96)",
                   "Event marker (\"haveEvent\") over an object that has something to say; i = 0, 1 bob "
                   "frames at 2 frames/s");
    for (int i = 0; i < 2; ++i)
        cat.Add("Balloons/EventMarker_" + std::to_string(i) + ".png", 96, 112,
                [i] { return EventMarker(i); });
}

} // namespace artgen
