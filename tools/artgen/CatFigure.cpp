// A cat on all fours, seen from the side at the map's angle: it must read as a cat from behind too,
// so the silhouette (long body, four legs, tail, pointed ears) does the work, not the face.
#include "Canvas.h"
#include "Figure.h"
#include "Palette.h"

#include <cmath>

namespace artgen {

namespace {

void Outlined(Canvas& c, const Path& p, const Color& base, float line = 2.2f) {
    c.Fill(p, base);
    for (const auto& contour : p.Contours()) {
        std::vector<Vec2> loop = contour;
        loop.push_back(contour.front());
        c.Stroke(loop, line, pal::Ink);
    }
}

Path Leg(float x, float top, float lift) {
    return Path().AddRoundRect(x - 5, top, 10, -top - 4 + lift, 5);
}

} // namespace

Image DrawCat(const FigureLook& look, bool back, Pose pose) {
    Image art(kFigureW, kFigureH);
    Canvas c(art);
    c.SetTransform(Affine::Translate(kFigureW / 2.0f, kFigureFeetY));
    const float swing = pose == Pose::StepA ? 1.0f : pose == Pose::StepB ? -1.0f : 0.0f;
    const float crouch = pose == Pose::Crouch ? 6.0f : 0.0f;
    const float bob = swing != 0 ? -2.0f : 0.0f;
    const Color fur = look.hair, dark = look.hair.Shade(0.78f), light = look.hair.Lighten(0.35f);
    // Facing down right, the head is at the right and low; facing up right (back), the head is at the
    // upper right, seen from behind, and the tail comes towards the viewer at the lower left.
    const float headX = back ? 30.0f : 34.0f, headY = (back ? -62.0f : -54.0f) + bob + crouch;
    const float bodyY = -36.0f + bob + crouch;
    // Far legs first, a little darker, so that four legs show.
    for (int k = 0; k < 2; ++k) {
        const float x = k == 0 ? -20.0f : 18.0f;
        const float lift = (k == 0 ? swing : -swing) > 0 ? -4.0f : 0.0f;
        Outlined(c, Leg(x + 6, bodyY + 4, lift), dark);
    }
    // The tail: a curve rising from the rear end.
    const float tx = back ? -30.0f : -32.0f;
    std::vector<Vec2> tail;
    for (int i = 0; i <= 12; ++i) {
        const float t = static_cast<float>(i) / 12.0f;
        tail.push_back({tx - 16.0f * std::sin(t * 1.6f), bodyY - 4 - 46.0f * t + 6.0f * t * t});
    }
    Path tailPath;
    tailPath.AddStroke(tail, 13);
    c.Fill(tailPath, pal::Ink);
    Path tailFill;
    tailFill.AddStroke(tail, 8.5f);
    c.Fill(tailFill, look.patches ? look.top : fur);
    // Body.
    Outlined(c, Path().AddEllipse(0, bodyY, 38, 19), fur);
    c.Fill(Path().AddEllipse(back ? -4.0f : 4.0f, bodyY + 8, 24, 8), back ? dark : light, 0.7f);
    if (look.patches) {
        // Calico: an orange and a black patch on the back, inside the body's outline.
        c.Fill(Path().AddEllipse(-14, bodyY - 5, 15, 10), look.top);
        c.Fill(Path().AddEllipse(12, bodyY - 8, 11, 8), look.bottom);
    } else {
        // Stripes across the back.
        for (int s = -1; s <= 1; ++s)
            c.Stroke({{s * 12.0f - 4, bodyY - 18}, {s * 12.0f + 2, bodyY - 6}}, 3.0f, dark, 0.8f);
    }
    // Near legs.
    for (int k = 0; k < 2; ++k) {
        const float x = k == 0 ? -26.0f : 12.0f;
        const float lift = (k == 0 ? -swing : swing) > 0 ? -4.0f : 0.0f;
        Outlined(c, Leg(x, bodyY + 6, lift), fur);
        c.Fill(Path().AddEllipse(x + 1, -5 + lift, 7, 4), light);
    }
    // Head with two pointed ears.
    for (int side : {-1, 1}) {
        const float ex = headX + 11.0f * side;
        Path ear;
        ear.MoveTo(ex - 8, headY - 10)
            .LineTo(ex + 1.0f * side, headY - 30)
            .LineTo(ex + 8, headY - 10)
            .Close();
        Outlined(c, ear, fur);
        if (!back) {
            Path inner;
            inner.MoveTo(ex - 4, headY - 12)
                .LineTo(ex + 1.0f * side, headY - 24)
                .LineTo(ex + 4, headY - 12)
                .Close();
            c.Fill(inner, look.accent, 0.8f);
        }
    }
    Outlined(c, Path().AddEllipse(headX, headY, 21, 18), fur);
    if (look.patches) { // an orange patch over one ear and eye, a black one over the other ear
        c.Fill(Path().AddEllipse(headX - 9, headY - 7, 10, 9), look.top);
        c.Fill(Path().AddEllipse(headX + 12, headY - 10, 7, 6), look.bottom);
    }
    if (back) {
        // From behind: the back of the head, darker, with the stripe of the neck.
        c.Fill(Path().AddEllipse(headX - 2, headY + 2, 15, 12), dark, 0.5f);
    } else {
        for (int side : {-1, 1})
            c.Fill(Path().AddEllipse(headX + 8.0f * side + 3, headY - 2, 3.2f, 4.2f), pal::Ink);
        c.Fill(Path().AddEllipse(headX + 3, headY + 6, 3, 2.2f), look.accent);
        for (int side : {-1, 1})
            for (int w = 0; w < 2; ++w)
                c.Stroke({{headX + 3 + 6.0f * side, headY + 7 + 3.0f * w},
                          {headX + 3 + 22.0f * side, headY + 5 + 5.0f * w}},
                         1.2f, pal::Ink, 0.7f);
    }
    Image out = art.OutlineOf(pal::Ink, 2.0f);
    out.Draw(art, 0, 0);
    return out;
}

} // namespace artgen
