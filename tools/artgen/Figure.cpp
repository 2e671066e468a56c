/*
 * Paints one standing figure, seen from the front or the back, from a FigureLook and a pose.
 * DrawFigure puts the origin of the canvas at the feet, with y negative upwards, and hands over to
 * Drawer, which turns the pose into a few offsets and then paints the parts from back to front.
 * Nearly all parts go through Part, which shades them and inks their edges. An outline around the
 * whole silhouette is added at the end, in pixels of the finished picture. DrawFigureShadow is
 * independent of this and makes only the ground ellipse.
 */
#include "Figure.h"

#include "Canvas.h"
#include "Palette.h"

#include <cmath>

namespace artgen {

namespace {

// In figure units, so the line shrinks with the figure: at scale 0.74 it is about 1.8 pixels wide.
constexpr float kLine = 2.4f;

// A part: shaded fill, then an ink line along every contour so that parts read apart.
void Part(Canvas& c, const Path& p, const Color& base, float line = kLine) {
    // The gradient is given in image coordinates, so its bounds are measured on the transformed
    // path, while Fill gets p itself in figure units.
    float minY = 1e9f, maxY = -1e9f, minX = 1e9f;
    const Path placed = p.Transformed(c.Transform());
    for (const auto& contour : placed.Contours())
        for (const Vec2& v : contour)
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y), minX = std::min(minX, v.x);
    // Runs from slightly lightened at the top left to darker at the bottom, slanted by 0.4 of the
    // height: a part 50 pixels high shifts the end point 20 to the right.
    c.Fill(p, Paint::Linear({minX, minY}, base.Lighten(0.12f), {minX + (maxY - minY) * 0.4f, maxY},
                            base.Shade(0.86f)));
    // A contour does not repeat its first point, so it is added again to close the ink line.
    // front() needs a contour with at least one point.
    for (const auto& contour : p.Contours()) {
        std::vector<Vec2> loop = contour;
        loop.push_back(contour.front());
        Path s;
        s.AddStroke(loop, line);
        c.Fill(s, pal::Ink);
    }
}

Path Ellipse(float cx, float cy, float rx, float ry) {
    return Path().AddEllipse(cx, cy, rx, ry);
}
// For plain fills. Part would ink each of the overlapping contours, so outlined limbs use
// CapsuleShape instead.
Path Capsule(float x0, float y0, float x1, float y1, float w) {
    return Path().AddStroke({{x0, y0}, {x1, y1}}, w);
}
Path Round(float x, float y, float w, float h, float r) {
    return Path().AddRoundRect(x, y, w, h, r);
}

// Outline of a capsule as one contour (a stroke path has several overlapping contours).
Path CapsuleShape(float x0, float y0, float x1, float y1, float w) {
    // Built lying along the x axis, with the centres of the round ends at 0 and len, then turned
    // and moved; the other order would swing it around the wrong point. For a limb 30 long and 12
    // wide the rectangle is 42 by 12 with radius 6. With both ends equal it becomes a circle.
    const float len = std::hypot(x1 - x0, y1 - y0);
    const float ang = std::atan2(y1 - y0, x1 - x0);
    Path p = Path().AddRoundRect(-w / 2, -w / 2, len + w, w, w / 2);
    return p.Transformed(Affine::Rotate(ang).Then(Affine::Translate(x0, y0)));
}

// Holds references to the canvas and the look, so it must not outlive them. DrawFigure fills the
// first four fields by position, so their order matters.
struct Drawer {
    Canvas& c;
    const FigureLook& look;
    bool back;
    Pose pose;

    // Offsets set by Run before anything is painted. A negative bob raises the figure, swing is
    // -1, 0 or 1 for the stride, and crouch lowers the body.
    float bob = 0, swing = 0, crouch = 0;

    void Run() {
        if (pose == Pose::StepA)
            bob = -3, swing = 1;
        if (pose == Pose::StepB)
            bob = -3, swing = -1;
        if (pose == Pose::Crouch)
            crouch = 8;
        // The ghost floats 10 units higher on top of the pose's own bob, so a step gives -13.
        const bool ghost = look.species == 2;
        if (ghost)
            bob += -10;
        if (look.species == 1)
            Tail();
        if (!ghost)
            Legs();
        // From here the order is the layering: hair and far arm are partly hidden by the body, the
        // near arm lies over it, and the head covers the neck.
        BackHair();
        FarArm();
        Body();
        NearArm();
        Head();
    }

    // Moves a resting height to its place in the current pose. The head centre at -104 becomes
    // -107 in a step and -96 in a crouch.
    float BodyY(float y) const { return y + bob + crouch * (y < -20 ? 1.0f : 0.4f); }

    void Tail() {
        const float y = BodyY(-30);
        Part(c, CapsuleShape(back ? 18 : -18, y, back ? 40 : -40, y - 30, 10), look.hair);
    }

    void Legs() {
        const Color leg = look.species == 3 ? look.top : (look.outfit == 1 ? pal::Skin : look.bottom);
        // Only the hip end follows BodyY; the shoe end stays near the ground, so a crouch shortens
        // the leg. StepA sets the legs at -13 and 13 and lifts the right one by 5, StepB sets them
        // at -5 and 5 and lifts the left one.
        for (int side : {-1, 1}) {
            const float lift = (swing * side > 0) ? -5.0f : 0.0f;
            const float x = 9.0f * side + 4.0f * swing * side;
            Part(c, CapsuleShape(x, BodyY(-30) + 6, x, -8 + lift, 12), leg);
            Part(c, Ellipse(x + (back ? -2.0f : 3.0f), -5 + lift, 9, 6), look.shoes);
        }
    }

    void BackHair() {
        // Must match the head centre in Head(), or the hair would drift away from the skull.
        const float hy = BodyY(-104);
        if (look.species != 0)
            return;
        switch (look.hairStyle) {
        case 2:
            Part(c, Round(-40, hy - 20, 78, 88, 30), look.hair);
            break;
        case 3:
            Part(c, Ellipse(back ? -2.0f : 0.0f, hy - 40, 18, 16), look.hair);
            break;
        case 4:
            Part(c, CapsuleShape(back ? 2 : -34, hy - 22, back ? 4 : -46, hy + 34, 24), look.hair);
            break;
        case 5:
            // Each tail is 20 wide and starts at 44 from the middle, so it reaches beyond the
            // head, whose half width is 42.
            for (int s : {-1, 1})
                Part(c, CapsuleShape(44.0f * s, hy - 8, 48.0f * s, hy + 40, 20), look.hair);
            break;
        default:
            break;
        }
    }

    // dir is -1 for the far arm and 1 for the near one, which makes them swing in opposite
    // directions.
    void Arm(float x, float dir) {
        const float sy = BodyY(-58);
        // A negative reach points the arm upwards. At rest the hand is at -34; in a crouch the
        // shoulder drops to -50 and the hand goes up to -74.
        const float reach = pose == Pose::Crouch ? -26.0f : 22.0f;
        const float sw = swing * dir * 6.0f;
        const Color sleeve = look.species == 3 ? look.top : look.top.Shade(0.95f);
        Part(c, CapsuleShape(x, sy, x + 5 * dir + sw, sy + reach, 12), sleeve);
        Part(c, Ellipse(x + 5 * dir + sw, sy + reach + 2, 6.5f, 6.5f),
             look.species == 3 ? look.top.Lighten(0.3f) : look.skin);
    }
    void FarArm() {
        // The back view swaps the sides, so the far arm is on the right there.
        if (look.species != 2)
            Arm(back ? 24 : -24, -1);
    }
    void NearArm() {
        if (look.species != 2)
            Arm(back ? -22 : 22, 1);
    }

    void Body() {
        const float top = BodyY(-68), waist = BodyY(-30);
        // One shape with a ragged hem replaces body and legs. The early return also means that
        // outfit and collar have no effect on species 2.
        if (look.species == 2) {
            Path p;
            p.MoveTo(-30, top + 10)
                .QuadTo(-34, waist + 20, -20, waist + 30)
                .LineTo(-8, waist + 20)
                .LineTo(4, waist + 32)
                .LineTo(16, waist + 22)
                .QuadTo(36, waist + 20, 30, top + 10)
                .Close();
            Part(c, p, look.top);
            return;
        }
        switch (look.outfit) {
        case 1: { // dress: flared skirt
            Path p;
            p.MoveTo(-20, top)
                .LineTo(20, top)
                .LineTo(32, waist + 14)
                .QuadTo(0, waist + 22, -32, waist + 14)
                .Close();
            Part(c, p, look.top);
            c.Fill(Capsule(-18, waist - 14, 18, waist - 14, 5), look.accent);
            break;
        }
        case 2: { // long coat
            Path p;
            p.MoveTo(-22, top).LineTo(22, top).LineTo(28, waist + 16).LineTo(-28, waist + 16).Close();
            Part(c, p, look.top);
            c.Stroke({{back ? -2.0f : 6.0f, top + 4}, {back ? -2.0f : 8.0f, waist + 14}}, 2.0f, pal::Ink,
                     back ? 0.0f : 0.7f);
            // The test for back sits in the loop condition, so the back view paints no buttons.
            for (int i = 0; i < 3 && !back; ++i)
                c.Fill(Ellipse(12, top + 12 + i * 12, 2.6f, 2.6f), look.accent);
            break;
        }
        default: { // shirt with shorts or trousers
            // Trousers first: the shirt ends 8 units below their upper edge and hides the seam.
            Part(c, Round(-24, waist - 6, 48, 22, 8), look.bottom);
            Part(c, Round(-23, top, 46, waist - top + 2, 14), look.top);
            if (look.outfit == 3 && !back)
                Part(c, Round(-12, top + 14, 30, waist - top + 6, 6), pal::Paper, 2.0f);
            if (look.outfit == 4) {
                c.Fill(Round(-23, waist - 8, 46, 6, 2), pal::InkSoft);
                // The comma joins both fills into one statement, so the two buttons depend on the
                // test together.
                if (!back)
                    c.Fill(Ellipse(10, top + 14, 3, 3), pal::Gold),
                        c.Fill(Ellipse(10, top + 26, 3, 3), pal::Gold);
            }
            break;
        }
        }
        // Comes after the switch so that it lies over any outfit. Hat 4 gets it too, as the knot
        // below the headscarf.
        if (look.hat == 4 || look.outfit == 4)
            Part(c, CapsuleShape(-14, top + 2, 16, top + 2, 9), look.accent, 2.0f);
    }

    void Head() {
        // The head is shifted towards the side the figure faces, and everything on it is placed
        // relative to hx and hy.
        const float hx = back ? -2.0f : 4.0f, hy = BodyY(-104);
        const float rx = 42, ry = 39;
        const Color skin = look.species == 3 ? look.top : (look.species == 1 ? look.hair : look.skin);
        if (look.species == 1 || look.species == 3) {
            // Ears sit behind the head outline.
            for (int s : {-1, 1}) {
                if (look.species == 1) {
                    Path ear;
                    ear.MoveTo(hx + 30.0f * s, hy - 20)
                        .LineTo(hx + 36.0f * s, hy - 50)
                        .LineTo(hx + 10.0f * s, hy - 34)
                        .Close();
                    Part(c, ear, skin);
                } else {
                    Part(c, Ellipse(hx + 32.0f * s, hy - 30, 13, 13), skin);
                }
            }
        }
        if (look.species == 2) {
            Part(c, Ellipse(hx, hy + 4, rx, ry), look.top);
        } else {
            Part(c, Ellipse(hx, hy, rx, ry), skin);
        }
        if (back) {
            // Hair covers the whole back of the head, a little larger than the skull, so no skin
            // shows at the rim.
            if (look.species == 0)
                Part(c, Ellipse(hx - 1, hy - 3, rx + 3, ry + 2), look.hair);
        } else {
            Face(hx, hy);
        }
        Hat(hx, hy);
    }

    void Face(float hx, float hy) {
        if (look.species == 0) {
            // Fringe: the upper half of the head with a scalloped lower edge.
            Path f;
            const float cx = hx - 1, cy = hy - 3;
            f.MoveTo(cx - 45, cy + 8);
            // With y pointing down, the angles from pi to two pi trace the upper half, from left
            // to right over the crown.
            for (int i = 0; i <= 16; ++i) {
                const float a = 3.14159f + 3.14159f * static_cast<float>(i) / 16.0f;
                f.LineTo(cx + 45 * std::cos(a), cy + 42 * std::sin(a));
            }
            f.LineTo(cx + 45, cy + 8);
            // The lower edge runs back from right to left, its points alternating 2 and 6 units
            // below this height. Hair style 1 sets it 10 higher and so shows more forehead.
            const float edge = look.hairStyle == 1 ? -12.0f : -2.0f;
            for (int i = 0; i < 5; ++i) {
                const float x0 = cx + 36 - i * 18.0f;
                f.QuadTo(x0 - 9, cy + edge - 14, x0 - 18, cy + edge + (i % 2 ? 6.0f : 2.0f));
            }
            f.Close();
            Part(c, f, look.hair);
        }
        const Color eye = pal::Ink;
        // The eyes are centred on hx + 5.5 rather than hx, which turns the face to the right. The
        // glasses below repeat these positions and must move with them.
        for (float ex : {hx - 8.0f, hx + 19.0f}) {
            c.Fill(Ellipse(ex, hy + 6, 4.6f, 7.2f), eye);
            c.Fill(Ellipse(ex + 1.6f, hy + 2.5f, 1.8f, 2.4f), pal::White);
        }
        c.Fill(Ellipse(hx - 16, hy + 18, 6.5f, 3.5f), pal::Blush, 0.55f);
        c.Fill(Ellipse(hx + 29, hy + 18, 5.5f, 3.5f), pal::Blush, 0.55f);
        if (look.species == 1) {
            for (int s : {-1, 1})
                c.Stroke({{hx + 6 + 22.0f * s, hy + 18}, {hx + 6 + 40.0f * s, hy + 15}}, 1.6f, pal::Ink,
                         0.7f);
            c.Fill(Ellipse(hx + 6, hy + 14, 3, 2.2f), pal::Coral);
        }
        c.Stroke({{hx + 2, hy + 21}, {hx + 6, hy + 24}, {hx + 10, hy + 21}}, 1.8f, pal::Ink);
        // Painted after the mouth and in the hair colour. The beard reaches 11 units below the
        // skull and lies over the clothes, since the head comes after the body.
        if (look.beard) {
            // Round the chin from cheek to cheek, with a moustache over the mouth.
            Path b;
            b.MoveTo(hx - 36, hy + 8)
                .QuadTo(hx - 32, hy + 46, hx + 6, hy + 50)
                .QuadTo(hx + 44, hy + 46, hx + 46, hy + 8)
                .QuadTo(hx + 30, hy + 30, hx + 6, hy + 30)
                .QuadTo(hx - 18, hy + 30, hx - 36, hy + 8)
                .Close();
            Part(c, b, look.hair, 2.0f);
            Part(c, Ellipse(hx - 1, hy + 24, 9, 4.5f), look.hair, 1.8f);
            Part(c, Ellipse(hx + 13, hy + 24, 9, 4.5f), look.hair, 1.8f);
        }
        if (look.glasses) {
            for (float ex : {hx - 8.0f, hx + 19.0f}) {
                Path ring;
                ring.AddRing(ex, hy + 6, 11, 9);
                c.Fill(ring, pal::InkSoft);
            }
            // The rims leave a gap from hx + 3 to hx + 8, and the bridge overlaps each of them by
            // 2.
            c.Stroke({{hx + 1, hy + 5}, {hx + 10, hy + 5}}, 2.0f, pal::InkSoft);
        }
    }

    void Hat(float hx, float hy) {
        // Mirrors the off-centre pieces for the back view, so that a brim still points where the
        // figure is heading.
        const float dir = back ? -1.0f : 1.0f;
        switch (look.hat) {
        case 1: { // cap with the brim towards the facing
            Path cap;
            cap.MoveTo(hx - 42, hy - 10);
            for (int i = 0; i <= 12; ++i) {
                const float a = 3.14159f + 3.14159f * static_cast<float>(i) / 12.0f;
                cap.LineTo(hx + 43 * std::cos(a), hy - 10 + 36 * std::sin(a));
            }
            cap.Close();
            Part(c, cap, look.accent);
            Part(c, Ellipse(hx + 30 * dir, hy - 10, 24, 7), look.accent.Shade(0.85f));
            break;
        }
        case 2:
            Part(c, Ellipse(hx - 6 * dir, hy - 36, 40, 12), look.accent);
            break;
        case 3: // ribbon on the side of the head
            for (int s : {-1, 1}) {
                Path bow;
                const float bx = hx - 26 * dir, by = hy - 34;
                bow.MoveTo(bx, by).LineTo(bx + 18.0f * s, by - 12).LineTo(bx + 16.0f * s, by + 10).Close();
                Part(c, bow, look.accent, 2.0f);
            }
            // The knot goes on last to cover the point where the two loops meet.
            Part(c, Ellipse(hx - 26 * dir, hy - 34, 5, 5), look.accent.Shade(0.85f), 2.0f);
            break;
        case 4: { // headscarf
            Path scarf;
            scarf.MoveTo(hx - 44, hy - 4);
            for (int i = 0; i <= 12; ++i) {
                const float a = 3.14159f + 3.14159f * static_cast<float>(i) / 12.0f;
                scarf.LineTo(hx + 45 * std::cos(a), hy - 6 + 40 * std::sin(a));
            }
            scarf.Close();
            Part(c, scarf, look.accent);
            break;
        }
        case 5: // flower
            for (int k = 0; k < 5; ++k) {
                // Five petals, 72 degrees apart. They are filled without ink lines, and the gold
                // centre covers their inner ends.
                const float a = static_cast<float>(k) * 1.2566f;
                c.Fill(Ellipse(hx - 24 * dir + 7 * std::cos(a), hy - 32 + 7 * std::sin(a), 6, 6),
                       look.accent);
            }
            c.Fill(Ellipse(hx - 24 * dir, hy - 32, 4, 4), pal::Gold);
            break;
        default:
            break;
        }
    }
};

} // namespace

Image DrawFigure(const FigureLook& look, bool back, Pose pose) {
    Image art(kFigureW, kFigureH);
    Canvas c(art);
    // Scaling comes before moving, so figures grow from the feet and all sizes stand on the same
    // ground line.
    c.SetTransform(
        Affine::Scale(look.scale, look.scale).Then(Affine::Translate(kFigureW / 2.0f, kFigureFeetY)));
    Drawer{c, look, back, pose}.Run();
    // A clean outer outline around the whole silhouette, in the warm ink.
    Image out = art.OutlineOf(pal::Ink, 2.2f);
    // The art goes over the outline, so the ink does not cover the colours inside the silhouette.
    out.Draw(art, 0, 0);
    return out;
}

Image DrawFigureShadow(float scale) {
    // Must agree with the 128 by 48 that AddCharacters registers. At the largest scale, 1.3, the
    // ellipse has radii of 52 and 15.6 and still leaves 12 pixels free at each side.
    const int w = 128, h = 48;
    Image img(w, h);
    Canvas c(img);
    c.Fill(Path().AddEllipse(w / 2.0f, h / 2.0f, 40 * scale, 12 * scale), pal::Ink);
    return img.ShadowOf(pal::Shadow.WithAlpha(0.5f), 10);
}

} // namespace artgen
