// Beds: two map cells each, drawn lying along grid x and along grid y.
#include "Catalogue.h"
#include "IsoPen.h"
#include "Palette.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

// The two cells' outline spans 330 × 192 px; the pivot is its centre, the middle of the edge the two
// cells share, with 96 px of the outline below it, 12 px of margin under that and room for a headboard
// and a drip stand above.
constexpr int kBedW = 352, kBedH = 384;
// With 96 px for 1.5 units this comes to y = 384 − 12 − 96 = 276, the pivot named in AddBeds;
// moving it means changing that text as well.
constexpr Vec2 kPivot{kBedW / 2.0f, kBedH - 12.0f - IsoPen::kUnit * 1.5f};

enum class BedKind { Guest, Double, Hospital };

// Draws in the bed's own frame: a along the bed (head cell −0.5 to 0.5, foot cell 0.5 to 1.5), b across.
class BedPen {
public:
    // Puts the pen's origin at the centre of the head cell, half a cell up and to the left of the
    // pivot, or to the right for a bed along y. The shared edge at a = 0.5 then falls on the
    // pivot.
    BedPen(Canvas& c, bool alongY)
        : alongY_(alongY),
          pen_(c, alongY ? Vec2{kPivot.x + IsoPen::kHalfCellW * 0.5f, kPivot.y - IsoPen::kUnit * 0.5f}
                         : Vec2{kPivot.x - IsoPen::kHalfCellW * 0.5f, kPivot.y - IsoPen::kUnit * 0.5f}) {}

    // Swapping a and b is all that turns the bed; larger a and b stay nearer the viewer in both
    // directions, so one painting order serves both.
    Vec3 G(float a, float b, float h) const { return alongY_ ? Vec3{b, a, h} : Vec3{a, b, h}; }
    Vec2 P(float a, float b, float h) const { return pen_.P(G(a, b, h)); }
    const IsoPen& Pen() const { return pen_; }

    void Box(float a0, float a1, float b0, float b1, float h0, float h1, const Color& base) const {
        if (alongY_)
            pen_.Box(b0, b1, a0, a1, h0, h1, base);
        else
            pen_.Box(a0, a1, b0, b1, h0, h1, base);
    }
    // The points are (a, b, h) in the bed's frame, carried in Vec3's u, v and h, and G turns them
    // to grid axes.
    void Line(std::initializer_list<Vec3> abh, float width, const Color& color, float opacity = 1.0f) const {
        std::vector<Vec3> pts;
        for (const Vec3& p : abh)
            pts.push_back(G(p.u, p.v, p.h));
        pen_.Line(pts, width, color, opacity);
    }
    /// A soft rounded slab (pillow, quilt): its rounded outline stacked from h0 to h1, lit on top.
    void Soft(float a0, float a1, float b0, float b1, float h0, float h1, const Color& base,
              float tilt = 0.0f) const {
        // Tilt raises only the two corners at the a0 end, which makes a slope down towards a1.
        auto outline = [&](float h) {
            const Vec2 q[4] = {P(a0, b0, h + tilt), P(a1, b0, h), P(a1, b1, h), P(a0, b1, h + tilt)};
            Path path;
            // Corners rounded over about 14 px, so the slab keeps its shape.
            for (int i = 0; i < 4; ++i) {
                const Vec2 at = q[i], prev = q[(i + 3) % 4], next = q[(i + 1) % 4];
                // The cut is 14 px along the edge, but at most 35 % of it, so that the cuts at
                // both ends of a short edge never meet. On a 100 px edge it is 0.14; on a 20 px
                // edge 0.7 is limited to 0.35.
                const float kp = std::min(0.35f, 14.0f / std::hypot(prev.x - at.x, prev.y - at.y));
                const float kn = std::min(0.35f, 14.0f / std::hypot(next.x - at.x, next.y - at.y));
                const Vec2 a{at.x + (prev.x - at.x) * kp, at.y + (prev.y - at.y) * kp};
                const Vec2 b{at.x + (next.x - at.x) * kn, at.y + (next.y - at.y) * kn};
                if (i == 0)
                    path.MoveTo(a.x, a.y);
                else
                    path.LineTo(a.x, a.y);
                path.QuadTo(at.x, at.y, b.x, b.y);
            }
            path.Close();
            return path;
        };
        Canvas& c = pen_.Target();
        // With 64 px to a unit the step is about 0.023, so a mattress 0.28 thick takes 12 layers;
        // their shade rises from 0.78 to just under 0.9. When h1 is not above h0 only the top is
        // drawn.
        const float step = 1.0f / IsoPen::kUnit * 1.5f;
        for (float h = h0; h < h1; h += step)
            c.Fill(outline(h), base.Shade(0.78f + 0.12f * (h - h0) / (h1 - h0)));
        const Path top = outline(h1);
        const Vec2 from = P(a0, b0, h1), to = P(a1, b1, h1);
        c.Fill(top, Paint::Linear(from, base.Lighten(0.3f), to, base.Lighten(0.05f)));
        c.Stroke(top.Contours().front(), 1.6f, pal::Ink.WithAlpha(0.85f));
    }

private:
    bool alongY_;
    IsoPen pen_;
};

// Paints from far to near, since later fills cover earlier ones: moving a block changes what hides
// what. Heights build up from base (frame top) to mat (mattress top), from which the pillows,
// quilt and rails are measured.
Image DrawBed(BedKind kind, bool alongY) {
    Image art(kBedW, kBedH);
    Canvas c(art);
    const BedPen p(c, alongY);
    const bool hospital = kind == BedKind::Hospital;
    const Color frame =
        hospital ? pal::Paper.Shade(0.92f) : (kind == BedKind::Double ? pal::WoodDark : pal::Wood);
    const Color quilt = hospital ? pal::Mint : (kind == BedKind::Double ? pal::Rose : pal::Sky);
    // The headboard and footboard add 0.04 on either side, so 0.46 fills the cell to exactly 0.5.
    const float bw = kind == BedKind::Guest ? 0.4f : 0.46f; // half width across the bed
    const float base = hospital ? 0.42f : 0.3f;             // top of the frame

    if (hospital) { // the drip stand behind the head, on the far side
        const float a = -0.2f, b = -bw - 0.08f;
        p.Line({{a, b, 0.02f}, {a, b, 2.35f}}, 5, pal::Ink);
        p.Line({{a, b, 0.02f}, {a, b, 2.35f}}, 3, pal::Stone.Lighten(0.3f));
        p.Line({{a - 0.12f, b, 2.3f}, {a + 0.12f, b, 2.3f}}, 3, pal::Stone.Shade(0.8f));
        const Vec2 bag = p.P(a + 0.1f, b, 2.05f);
        Path drip;
        drip.AddRoundRect(bag.x - 11, bag.y - 16, 22, 30, 8);
        c.Fill(drip,
               Paint::Linear({bag.x - 11, bag.y}, pal::Sky.Lighten(0.5f), {bag.x + 11, bag.y}, pal::Sky));
        c.Stroke(drip.Contours().front(), 1.6f, pal::Ink);
        const Vec2 tube = p.P(0.05f, -bw, base + 0.6f);
        c.Stroke({{bag.x, bag.y + 14}, {bag.x + (tube.x - bag.x) * 0.3f, bag.y + 60}, tube}, 1.6f,
                 pal::Sky.Shade(0.7f));
    }
    // Headboard at the head end, then legs, frame, mattress, pillows, quilt and the footboard.
    const float headTop = kind == BedKind::Double ? 1.55f : (hospital ? 1.2f : 1.3f);
    p.Box(-0.5f, -0.42f, -bw - 0.04f, bw + 0.04f, 0, headTop, frame);
    if (kind != BedKind::Hospital) {
        p.Box(-0.52f, -0.4f, -bw - 0.07f, bw + 0.07f, headTop, headTop + 0.1f, frame.Lighten(0.12f));
        p.Line({{-0.42f, -bw + 0.12f, headTop - 0.3f}, {-0.42f, bw - 0.12f, headTop - 0.3f}}, 2, pal::Gold,
               0.7f);
    } else {
        for (float b : {-0.2f, 0.0f, 0.2f})
            p.Line({{-0.42f, b, 0.55f}, {-0.42f, b, headTop - 0.1f}}, 3, pal::Stone, 0.8f);
    }
    // The near foot corner is left until after the footboard, which would otherwise be painted
    // over it. The first entry names std::pair so that the list's type can be deduced.
    for (const auto& [a, b] : {std::pair{-0.42f, -bw}, {1.4f, -bw}, {-0.42f, bw - 0.08f}}) {
        if (hospital)
            p.Pen().Ball(p.G(a + 0.04f, b + 0.04f, 0.06f), 6, 6, pal::InkSoft);
        else
            p.Box(a, a + 0.08f, b, b + 0.08f, 0, base, frame.Shade(0.9f));
    }
    p.Box(-0.42f, 1.44f, -bw, bw, hospital ? 0.24f : 0.12f, base, frame);
    if (hospital) { // the back section is raised
        // The tilt of 0.45 lifts the head edge only, so this section meets the flat one at a = 0.3
        // at the same height.
        p.Soft(-0.4f, 0.3f, -bw + 0.03f, bw - 0.03f, base, base + 0.2f, pal::Paper, 0.45f);
        p.Soft(0.3f, 1.42f, -bw + 0.03f, bw - 0.03f, base, base + 0.2f, pal::Paper);
    } else {
        p.Soft(-0.4f, 1.42f, -bw + 0.02f, bw - 0.02f, base, base + 0.28f, pal::Paper);
    }
    const float mat = base + (hospital ? 0.2f : 0.28f);
    // Must match the tilt of the raised back section, or the pillow would float or sink.
    const float lift = hospital ? 0.45f : 0.0f;
    if (kind == BedKind::Double) {
        p.Soft(-0.36f, 0.02f, -bw + 0.05f, -0.02f, mat, mat + 0.14f, pal::White);
        p.Soft(-0.36f, 0.02f, 0.02f, bw - 0.05f, mat, mat + 0.14f, pal::White);
    } else {
        // The pillow follows the slope in part: with lift 0.45 it starts 0.315 above mat and its
        // head edge is another 0.135 higher. With lift 0 it lies flat.
        p.Soft(-0.36f, 0.04f, -bw + 0.06f, bw - 0.06f, mat + lift * 0.7f, mat + lift * 0.7f + 0.14f,
               pal::White, lift * 0.3f);
    }
    // The quilt hangs a little over the sides.
    p.Soft(0.16f, 1.46f, -bw - 0.03f, bw + 0.03f, mat - 0.12f, mat + 0.06f, quilt);
    // The turned-down sheet, whose top is 0.04 above the quilt's, so it reads as lying over it.
    p.Soft(0.16f, 0.36f, -bw - 0.02f, bw + 0.02f, mat + 0.02f, mat + 0.1f, pal::Paper);
    for (int k = 1; k < 4; ++k) {
        const float a = 0.36f + 0.27f * static_cast<float>(k);
        p.Line({{a, -bw, mat + 0.07f}, {a, bw, mat + 0.07f}}, 1.6f, quilt.Shade(0.75f), 0.6f);
    }
    p.Line({{0.5f, -bw + 0.05f, mat + 0.07f}, {1.35f, -bw + 0.05f, mat + 0.07f}}, 1.4f, quilt.Shade(0.8f),
           0.5f);
    if (kind == BedKind::Double) // a folded throw across the foot
        p.Soft(1.0f, 1.3f, -bw - 0.04f, bw + 0.04f, mat + 0.04f, mat + 0.12f, pal::Gold.Shade(0.95f));
    if (hospital) { // side rails
        p.Line({{0.05f, bw + 0.03f, mat + 0.25f}, {0.95f, bw + 0.03f, mat + 0.25f}}, 4, pal::Ink, 0.9f);
        p.Line({{0.05f, bw + 0.03f, mat + 0.25f}, {0.95f, bw + 0.03f, mat + 0.25f}}, 2.2f,
               pal::Stone.Lighten(0.4f));
        for (float a : {0.1f, 0.5f, 0.9f})
            p.Line({{a, bw + 0.03f, mat - 0.05f}, {a, bw + 0.03f, mat + 0.25f}}, 2.4f, pal::Stone, 0.9f);
    }
    const float footTop = kind == BedKind::Double ? 0.95f : (hospital ? 0.95f : 0.85f);
    // Comes after the bedding because it stands nearer the viewer and hides the foot end of the
    // quilt.
    p.Box(1.42f, 1.5f, -bw - 0.04f, bw + 0.04f, 0, footTop, frame);
    if (hospital) { // the chart on the footboard
        // Only the top corners are projected; the lower ones are 34 px straight down, which keeps
        // the chart upright on the slanted board.
        const Vec2 a = p.P(1.5f, -0.12f, footTop - 0.05f), b = p.P(1.5f, 0.12f, footTop - 0.05f);
        Path chart;
        chart.AddPolygon({a, b, {b.x, b.y + 34}, {a.x, a.y + 34}});
        c.Fill(chart, pal::Paper);
        c.Stroke({a, b, {b.x, b.y + 34}, {a.x, a.y + 34}, a}, 1.4f, pal::Ink);
        for (int l = 1; l < 4; ++l)
            c.Stroke({{a.x + 4, a.y + 8.0f * l}, {b.x - 4, b.y + 8.0f * l}}, 1.2f, pal::InkSoft, 0.6f);
        for (const auto& [a2, b2] : {std::pair{1.44f, -bw}, {1.44f, bw - 0.08f}})
            p.Pen().Ball(p.G(a2 + 0.04f, b2 + 0.04f, 0.06f), 6, 6, pal::InkSoft);
    } else {
        p.Box(1.4f, 1.48f, bw - 0.08f, bw, 0, base, frame.Shade(0.95f));
        p.Line({{1.5f, -bw + 0.1f, footTop - 0.15f}, {1.5f, bw - 0.1f, footTop - 0.15f}}, 2, pal::Gold, 0.6f);
    }
    // The floor outline at h = 0, long enough in a to take in the headboard's cap, which starts at
    // −0.52.
    Path foot;
    foot.AddPolygon({p.P(-0.52f, -bw - 0.06f, 0), p.P(1.52f, -bw - 0.06f, 0), p.P(1.52f, bw + 0.06f, 0),
                     p.P(-0.52f, bw + 0.06f, 0)});
    return FinishObject(art, foot);
}

} // namespace

void AddBeds(Catalogue& cat) {
    cat.BeginGroup(
        "Objects/<Bed>[_Y].png", kBedW, kBedH, "middle of its two cells: (176, 276); (0.5, 0.28125)",
        "Beds (map object type 3) over two cells. Bed = Bed (single guest bed), DoubleBed, "
        "HospitalBed; no suffix: along grid x, head on the lower-x cell; _Y: along grid y, head on "
        "the lower-y cell");
    const std::pair<const char*, BedKind> beds[] = {
        {"Bed", BedKind::Guest}, {"DoubleBed", BedKind::Double}, {"HospitalBed", BedKind::Hospital}};
    for (const auto& [name, kind] : beds) {
        for (const bool alongY : {false, true}) {
            // A plain copy to capture by value: the callback runs after beds and the loop
            // variables are gone.
            const BedKind k = kind;
            cat.Add(std::string("Objects/") + name + (alongY ? "_Y" : "") + ".png", kBedW, kBedH,
                    [k, alongY] { return DrawBed(k, alongY); });
        }
    }
}

} // namespace artgen
