// Still objects of the lighthouse town: one picture each, standing on one map cell.
#include "Catalogue.h"
#include "IsoPen.h"
#include "Palette.h"

#include <cmath>
#include <numbers>

namespace artgen {

namespace {

// The cell's diamond spans the picture's width less a margin; its bottom corner (the pivot) sits 12 px
// above the bottom edge so that the contact shadow fits, and tall things have 4.5 units above the cell.
constexpr int kStillW = 256, kStillH = 384;
// The pivot row. 384 - 372 leaves 12 px below it, which is the 0.03125 (12 / 384) quoted in the
// group text of AddStillObjects; that text is written by hand, so change both together.
constexpr float kFootY = 372;
// kUnit is also half the height of a cell's diamond, so the centre lies one kUnit above the bottom
// corner: (128, 372 - 64) = (128, 308). A point on the cell's axis at height h therefore lands at
// y = 308 - 64 h, and the picture's top edge is at about h = 4.8.
constexpr Vec2 kCellCentre{kStillW / 2.0f, kFootY - IsoPen::kUnit};

// The working surfaces of one picture. Members are built in the order they are declared, and each
// canvas needs its image and the pen needs its canvas, so keep this order. The pen holds a
// reference to `c`: a copied Sheet would have a pen still tied to the canvas of the first, so each
// draw function keeps its own as a local. Nothing sorts by depth; later calls paint over earlier
// ones, so every object is drawn from back to front and from the bottom up.
struct Sheet {
    Image art{kStillW, kStillH};
    Canvas c{art};
    IsoPen pen{c, kCellCentre};
    // Light is kept off the art so that the ink outline follows the solid shape and not the halo.
    // It reaches the picture through FinishObject's last argument, so an object that calls Halo
    // must pass &glow there.
    Image glow{kStillW, kStillH};
    Canvas g{glow};
};

// The shadow's base: four floor corners in order round the rectangle. Callers usually pass a
// little more than the object covers, mainly towards u1 and v1, so that some shadow shows past the
// two front faces.
Path FootBox(const IsoPen& pen, float u0, float u1, float v0, float v1) {
    return Path().AddPolygon({pen.P(u0, v0, 0), pen.P(u1, v0, 0), pen.P(u1, v1, 0), pen.P(u0, v1, 0)});
}
// A circle on the floor projects to an ellipse about 155.7 r wide and 90.5 r high on each side of
// its centre; r = 0.22 gives roughly 34 by 20 px.
Path FootRound(const IsoPen& pen, float u, float v, float r) {
    const Vec2 c = pen.P(u, v, 0);
    return Path().AddEllipse(c.x, c.y, IsoRadiusX(r), IsoRadiusY(r));
}

// Fades from `strength` at the centre to zero alpha exactly at the circle's edge, so the edge of
// the filled circle doesn't show. `at` and `radius` are in pixels, unlike the cell units the pen
// takes.
void Halo(Sheet& s, Vec2 at, float radius, const Color& tone, float strength) {
    s.g.Fill(Path().AddCircle(at.x, at.y, radius),
             Paint::Radial(at, radius, tone.WithAlpha(strength), tone.WithAlpha(0.0f)));
}

// Slightly translucent, for contours stroked by hand on the canvas where the pen's own shapes give
// no ink edge.
const Color kStillInk = pal::Ink.WithAlpha(0.85f);

Image Lamp() {
    Sheet s;
    auto& p = s.pen;
    p.Cylinder(0, 0, 0.17f, 0, 0.1f, pal::WoodDark);
    p.Cylinder(0, 0, 0.11f, 0.1f, 0.2f, pal::WoodDark.Lighten(0.1f), true, 0.05f);
    // The pole runs to 2.0, past the shade's lower rim at 1.9; the shade is drawn later and hides
    // the end.
    p.Cylinder(0, 0, 0.025f, 0.2f, 2.0f, pal::Gold.Shade(0.75f));
    p.Ball({0, 0, 1.2f}, 6, 4, pal::Gold.Shade(0.8f));
    // A pleated fabric shade, lit from within.
    p.Cylinder(0, 0, 0.27f, 1.9f, 2.6f, pal::Peach.Lighten(0.25f), true, 0.15f);
    // Centres of the shade's two rims, at the same heights as the cylinder above: y = 186.4 and
    // 141.6. The pleats and trims are laid on these rims, so the radii 0.27 and 0.15 must also
    // match the cylinder.
    const Vec2 low = p.P(0, 0, 1.9f), high = p.P(0, 0, 2.6f);
    // Angles run over the front half of the rims, from left (0) to right (pi); adding the sine
    // moves down the screen, towards the viewer. k = 4 is the pleat straight down the middle, and
    // k = 0 and 8 are left out because they would fall on the shade's side edges.
    for (int k = 1; k < 8; ++k) {
        const float a = std::numbers::pi_v<float> * static_cast<float>(k) / 8.0f;
        s.c.Stroke({{low.x - IsoRadiusX(0.27f) * std::cos(a), low.y + IsoRadiusY(0.27f) * std::sin(a)},
                    {high.x - IsoRadiusX(0.15f) * std::cos(a), high.y + IsoRadiusY(0.15f) * std::sin(a)}},
                   1.3f, pal::Coral, 0.35f);
    }
    // Coral trim along the hem and the crown of the shade.
    for (const auto& [at, r] : {std::pair{low, 0.27f}, {high, 0.15f}}) {
        std::vector<Vec2> hem;
        for (int i = 0; i <= 24; ++i) {
            const float a = std::numbers::pi_v<float> * static_cast<float>(i) / 24.0f;
            // The 3 px lift keeps the 3.2 px stroke at the hem on the shade instead of hanging
            // over its edge.
            hem.push_back({at.x - IsoRadiusX(r) * std::cos(a), at.y + IsoRadiusY(r) * std::sin(a) - 3});
        }
        s.c.Stroke(hem, 3.2f, pal::Coral, 0.85f);
    }
    // Two lights: a wide warm one inside the shade, then a small white one at 1.75, just below the
    // hem, where the light falls out.
    Halo(s, p.P(0, 0, 2.15f), 120, pal::Gold.Lighten(0.4f), 0.32f);
    Halo(s, p.P(0, 0, 1.75f), 60, pal::White, 0.25f);
    return FinishObject(s.art, FootRound(p, 0, 0, 0.22f), &s.glow);
}

// The lighthouse's great lens: an iron pedestal carrying a drum of glass prisms in brass rings, with the
// bull's-eye in the middle, lit from within.
Image Lens() {
    Sheet s;
    auto& p = s.pen;
    // Each section starts at the height where the one before ends (0.25, 0.6, 0.7, 2.9, 3.05), so
    // changing one height means moving everything above it.
    p.Cylinder(0, 0, 0.4f, 0, 0.25f, pal::Ink.Lighten(0.25f), true, 0.34f);
    p.Cylinder(0, 0, 0.2f, 0.25f, 0.6f, pal::Ink.Lighten(0.35f));
    p.Cylinder(0, 0, 0.36f, 0.6f, 0.7f, pal::Gold.Shade(0.7f));
    // The glass drum, pale blue with a warm core.
    p.Cylinder(0, 0, 0.34f, 0.7f, 2.9f, pal::Sky.Lighten(0.45f), true, 0.3f);
    // Three rings below and three above h = 1.8, the drum's middle; the gap from 1.45 to 2.15
    // leaves room for the bull's-eye.
    const float rings[] = {0.95f, 1.2f, 1.45f, 2.15f, 2.4f, 2.65f};
    for (float h : rings) {
        const Vec2 at = p.P(0, 0, h);
        std::vector<Vec2> arc;
        for (int i = 0; i <= 24; ++i) {
            const float a = std::numbers::pi_v<float> * static_cast<float>(i) / 24.0f;
            // All rings use the drum's base radius, 0.34, while the glass narrows to 0.3 at the
            // top, so the upper rings stand out a little from its sides.
            arc.push_back({at.x - IsoRadiusX(0.34f) * std::cos(a), at.y + IsoRadiusY(0.34f) * std::sin(a)});
        }
        s.c.Stroke(arc, 3.0f, pal::Gold, 0.9f);
    }
    // The bull's-eye: concentric rings facing the viewer.
    const Vec2 eye = p.P(0.2f, 0.2f, 1.8f);
    // Largest first (r = 27, 18, 9 px), since a later, larger disc would cover the smaller ones.
    // The tone lightens with k (0.65, 0.5, 0.35), and the 0.55 opacity lets the discs build up
    // towards the centre.
    for (int k = 3; k >= 1; --k) {
        const float r = 9.0f * static_cast<float>(k);
        s.c.Fill(Path().AddEllipse(eye.x, eye.y, r * 0.8f, r), pal::Gold.Lighten(0.2f + 0.15f * k), 0.55f);
        // Joins the ellipse's four outermost points with straight lines, giving a diamond like a
        // cut facet; the first point is repeated to bring the line back round.
        s.c.Stroke({{eye.x - r * 0.8f, eye.y},
                    {eye.x, eye.y - r},
                    {eye.x + r * 0.8f, eye.y},
                    {eye.x, eye.y + r},
                    {eye.x - r * 0.8f, eye.y}},
                   1.2f, pal::Gold.Shade(0.8f), 0.6f);
    }
    s.c.Fill(Path().AddEllipse(eye.x, eye.y, 7, 8), pal::White);
    // Brass crown with its vent ball.
    p.Cylinder(0, 0, 0.37f, 2.9f, 3.05f, pal::Gold.Shade(0.85f), true, 0.2f);
    p.Ball({0, 0, 3.2f}, 9, 7, pal::Gold);
    // Both halos are centred on the bull's-eye and not on the drum's axis, so the light seems to
    // come out of the front.
    Halo(s, eye, 140, pal::Gold.Lighten(0.4f), 0.4f);
    Halo(s, eye, 50, pal::White, 0.45f);
    return FinishObject(s.art, FootRound(p, 0, 0, 0.42f), &s.glow);
}

Image Crate() {
    Sheet s;
    auto& p = s.pen;
    // One crate with all its markings, so that a crate stacked on another covers the markings
    // below it as well. The v1 face looks to the lower left and the u1 face to the lower right.
    auto crate = [&](float u0, float u1, float v0, float v1, float h0, float h1, const Color& wood) {
        p.Box(u0, u1, v0, v1, h0, h1, wood);
        const float hm = (h0 + h1) / 2;
        // Slats on both front faces and a diagonal brace.
        p.Line({{u0, v1, hm}, {u1, v1, hm}}, 2.0f, pal::WoodDark, 0.55f);
        p.Line({{u1, v0, hm}, {u1, v1, hm}}, 2.0f, pal::WoodDark, 0.55f);
        // The two braces meet the shared edge (u1, v1) at opposite ends: this one is high there,
        // the next one low. On screen both therefore climb from left to right.
        p.Line({{u0 + 0.05f, v1, h0 + 0.06f}, {u1 - 0.05f, v1, h1 - 0.06f}}, 3.0f, pal::WoodDark, 0.5f);
        p.Line({{u1, v0 + 0.05f, h1 - 0.06f}, {u1, v1 - 0.05f, h0 + 0.06f}}, 3.0f, pal::WoodDark, 0.5f);
        // Two seams split the top into three boards.
        for (float t : {0.33f, 0.66f})
            p.Line({{u0 + (u1 - u0) * t, v0, h1}, {u0 + (u1 - u0) * t, v1, h1}}, 1.4f, pal::WoodDark, 0.4f);
    };
    crate(-0.4f, 0.4f, -0.4f, 0.4f, 0, 0.95f, pal::Wood);
    // Stands at 0.95, the top of the big crate, and is set towards its back corner so that part of
    // the big crate's top stays visible in front.
    crate(-0.32f, 0.12f, -0.32f, 0.12f, 0.95f, 1.5f, pal::Wood.Lighten(0.1f));
    // A stencilled fish on the big crate: the harbour's catch.
    const Vec2 f = p.P(0.05f, 0.4f, 0.42f);
    // Two contours in one path: the second MoveTo starts the tail. The tail begins at x + 10, 2 px
    // inside the body that ends at x + 12, so no gap opens between them.
    Path fish;
    fish.MoveTo(f.x - 22, f.y)
        .QuadTo(f.x - 4, f.y - 14, f.x + 12, f.y)
        .QuadTo(f.x - 4, f.y + 14, f.x - 22, f.y);
    fish.MoveTo(f.x + 10, f.y).LineTo(f.x + 22, f.y - 9).LineTo(f.x + 22, f.y + 9).Close();
    s.c.Fill(fish, pal::Teal.Shade(0.8f), 0.75f);
    return FinishObject(s.art, FootBox(p, -0.42f, 0.44f, -0.42f, 0.44f));
}

Image PottedPlant() {
    Sheet s;
    auto& p = s.pen;
    // No lid, because the rim covers the opening. The pot goes up to 0.52 while the rim starts at
    // 0.5, which hides the joint.
    p.Cylinder(0, 0, 0.19f, 0, 0.52f, pal::Brick, false, 0.25f);
    p.Cylinder(0, 0, 0.28f, 0.5f, 0.64f, pal::Brick.Lighten(0.1f));
    // Lies level with the rim's top but is narrower (0.22 against 0.28), so a ring of clay stays
    // visible round the soil.
    p.Disc(0, 0, 0.22f, 0.64f, pal::WoodDark.Shade(0.8f), 0);
    // Leaves fan out from the soil, back ones first and darker.
    struct Leaf {
        // The angle is in radians from straight up, negative to the left; length and width are in
        // pixels.
        float angle, length, width;
        // Chooses the darker green and nothing else; what lies behind what is decided by the order
        // of the array.
        bool back;
    };
    // The back leaves must come first in this list, as the loop paints in list order.
    const Leaf leaves[] = {{-0.5f, 100, 22, true}, {0.55f, 104, 22, true},   {-1.05f, 84, 20, true},
                           {1.1f, 86, 20, true},   {-0.15f, 118, 24, false}, {0.25f, 112, 24, false},
                           {-0.8f, 92, 22, false}, {0.85f, 94, 22, false}};
    const Vec2 root = p.P(0, 0, 0.66f);
    for (const Leaf& l : leaves) {
        // A unit vector; the cosine is negated because y grows downwards.
        const float dx = std::sin(l.angle), dy = -std::cos(l.angle);
        // The farther a leaf leans, the more its tip sinks, by up to 30 px. For angle 1.1 and
        // length 86, dx = 0.891 and dy = -0.454, so the tip lies 77 px to the right and -37 + 27,
        // about 10 px above the root.
        const Vec2 tip{root.x + dx * l.length, root.y + dy * l.length * 0.95f + std::abs(dx) * 30};
        // Raised 10 px above the straight line from root to tip, so the leaf arches.
        const Vec2 mid{(root.x + tip.x) / 2, (root.y + tip.y) / 2 - 10};
        // Perpendicular to the leaf's direction, `width` px long. A quadratic curve reaches half
        // of its control point's offset, so each side bulges by half the width: a leaf of width 22
        // is about 22 px across in all.
        const float nx = -dy * l.width, ny = dx * l.width;
        Path leaf;
        leaf.MoveTo(root.x, root.y)
            .QuadTo(mid.x + nx, mid.y + ny, tip.x, tip.y)
            .QuadTo(mid.x - nx, mid.y - ny, root.x, root.y)
            .Close();
        const Color tone = l.back ? pal::LeafDark : pal::Leaf;
        s.c.Fill(leaf, Paint::Linear(mid, tone.Lighten(0.15f), {mid.x + nx, mid.y + ny}, tone.Shade(0.8f)));
        // The path was started by one MoveTo, so its first contour is the whole leaf.
        s.c.Stroke(leaf.Contours().front(), 1.6f, kStillInk);
        s.c.Stroke({root, mid, tip}, 1.4f, pal::LeafDark.Shade(0.7f), 0.7f);
    }
    return FinishObject(s.art, FootRound(p, 0, 0, 0.27f));
}

Image Bookshelf() {
    Sheet s;
    auto& p = s.pen;
    // The front is the plane v = v1; the back panel, books and shelf boards are flat shapes on it,
    // painted in order.
    const float u0 = -0.44f, u1 = 0.44f, v0 = -0.22f, v1 = 0.26f, top = 2.8f;
    p.Box(u0, u1, v0, v1, 0, top, pal::WoodDark.Lighten(0.15f));
    // The open front (towards the lower left): a dark back and four shelves of books.
    p.Plane({{u0 + 0.06f, v1, 0.12f},
             {u1 - 0.06f, v1, 0.12f},
             {u1 - 0.06f, v1, top - 0.1f},
             {u0 + 0.06f, v1, top - 0.1f}},
            pal::WoodDark.Shade(0.55f));
    const Color tones[] = {pal::Coral, pal::Teal, pal::Gold,  pal::Lilac,
                           pal::Blue,  pal::Leaf, pal::Berry, pal::Paper};
    for (int shelf = 0; shelf < 4; ++shelf) {
        // Shelves sit at 0.16, 0.82, 1.48 and 2.14. The tallest book is 0.51 high, so the top row
        // ends at 2.65, under the back panel's edge at 2.7, and lower rows stay 0.09 clear of the
        // next board.
        const float h0 = 0.16f + static_cast<float>(shelf) * 0.66f;
        float u = u0 + 0.08f;
        // Books are added until the row is full. The last one starts before 0.32 and is at most
        // 0.11 wide, so it ends short of the side at 0.44.
        for (int b = 0; u < u1 - 0.12f; ++b) {
            // A fixed formula in place of random numbers, so each run draws the same books. Shelf
            // 1, b = 2 gives k = 7 + 6 + 4 = 17: width 0.06 + 2 * 0.025 = 0.11, height 0.36 + 0.05
            // = 0.41, and tones[1], the teal.
            const uint32_t k = static_cast<uint32_t>(shelf * 7 + b * 3 + b * b);
            const float w = 0.06f + 0.025f * static_cast<float>(k % 3u);
            const float h = 0.36f + 0.05f * static_cast<float>((k / 3u) % 4u);
            if (shelf == 2 && b == 3) { // one leaning book
                p.Plane({{u, v1, h0},
                         {u + w, v1, h0},
                         {u + w + 0.12f, v1, h0 + h - 0.06f},
                         {u + 0.12f, v1, h0 + h}},
                        tones[k % 8u], 1.2f);
                // The lean pushes the top 0.12 to the right, so the next book must start beyond
                // it, with 0.02 to spare.
                u += w + 0.14f;
                // Skips the title band, which is drawn for an upright spine.
                continue;
            }
            p.Plane({{u, v1, h0}, {u + w, v1, h0}, {u + w, v1, h0 + h}, {u, v1, h0 + h}}, tones[k % 8u],
                    1.2f);
            p.Line({{u + 0.01f, v1, h0 + h * 0.7f}, {u + w - 0.01f, v1, h0 + h * 0.7f}}, 1.6f, pal::Paper,
                   0.6f);
            u += w + 0.008f;
        }
        // Painted after the books, so the board's edge covers the ink along their feet.
        p.Plane({{u0 + 0.04f, v1, h0 - 0.06f},
                 {u1 - 0.04f, v1, h0 - 0.06f},
                 {u1 - 0.04f, v1, h0},
                 {u0 + 0.04f, v1, h0}},
                pal::Wood, 1.2f);
    }
    // A little model lighthouse keeps watch on top.
    p.Cylinder(0.12f, 0, 0.07f, top, top + 0.55f, pal::Paper, false, 0.05f);
    const Vec2 band = p.P(0.12f, 0, top + 0.25f);
    // The flat band is cut to the tower's width at this height: the tower narrows from 0.07 to
    // 0.05 over 0.55, which gives about 0.061 at 0.25.
    s.c.Fill(Path().AddRect(band.x - IsoRadiusX(0.062f), band.y - 6, IsoRadiusX(0.062f) * 2, 10), pal::Coral);
    p.Cylinder(0.12f, 0, 0.06f, top + 0.55f, top + 0.7f, pal::Gold.Lighten(0.2f));
    p.Cylinder(0.12f, 0, 0.075f, top + 0.7f, top + 0.76f, pal::Coral, true, 0.02f);
    return FinishObject(s.art, FootBox(p, u0 - 0.02f, u1 + 0.04f, v0, v1 + 0.08f));
}

Image Desk() {
    Sheet s;
    auto& p = s.pen;
    const float u0 = -0.42f, u1 = 0.42f, v0 = -0.28f, v1 = 0.28f, h = 0.92f;
    const Color wood = pal::Wood;
    // The far leg comes first, then the drawers, then the near leg; the desk top follows last and
    // closes off the upper ends of all three.
    p.Box(u0 + 0.02f, u0 + 0.09f, v0 + 0.02f, v0 + 0.09f, 0, h, wood.Shade(0.85f));
    p.Box(u1 - 0.36f, u1 - 0.02f, v0 + 0.02f, v1 - 0.02f, 0, h, wood); // drawers on the right
    p.Box(u0 + 0.02f, u0 + 0.09f, v1 - 0.09f, v1 - 0.02f, 0, h, wood.Shade(0.95f));
    for (int d = 0; d < 3; ++d) {
        // Fronts start at 0.08, 0.36 and 0.64 and are 0.22 high, so the last ends at 0.86, below
        // the desk top at 0.92.
        const float h0 = 0.08f + static_cast<float>(d) * 0.28f;
        p.Plane({{u1 - 0.33f, v1 - 0.02f, h0},
                 {u1 - 0.05f, v1 - 0.02f, h0},
                 {u1 - 0.05f, v1 - 0.02f, h0 + 0.22f},
                 {u1 - 0.33f, v1 - 0.02f, h0 + 0.22f}},
                wood.Lighten(0.1f), 1.2f);
        p.Line({{u1 - 0.22f, v1 - 0.02f, h0 + 0.11f}, {u1 - 0.16f, v1 - 0.02f, h0 + 0.11f}}, 3.0f, pal::Gold);
    }
    // From here on, h + 0.1 is the surface things stand on.
    p.Box(u0, u1, v0, v1, h, h + 0.1f, wood.Lighten(0.05f));
    // Papers, an ink pot with a quill, a stack of books and a small brass lamp.
    p.Plane({{-0.3f, -0.05f, h + 0.1f},
             {0.02f, -0.12f, h + 0.1f},
             {0.08f, 0.18f, h + 0.1f},
             {-0.24f, 0.24f, h + 0.1f}},
            pal::Paper, 1.2f);
    for (int l = 0; l < 4; ++l) {
        const float t = 0.05f + static_cast<float>(l) * 0.07f;
        // Each written line moves 0.07 further along v and a fifth of that along u, which follows
        // the slant of the sheet's side edges.
        p.Line({{-0.26f + t * 0.2f, -0.03f + t, h + 0.1f}, {-0.02f + t * 0.2f, -0.08f + t, h + 0.1f}}, 1.2f,
               pal::InkSoft, 0.5f);
    }
    p.Cylinder(0.12f, 0.08f, 0.05f, h + 0.1f, h + 0.24f, pal::NavyLight);
    // Starts at h + 0.2, below the pot's rim at h + 0.24, so the quill seems to stand in the ink;
    // the thin dark line after it is the shaft along the feather.
    p.Line({{0.12f, 0.08f, h + 0.2f}, {0.02f, 0.12f, h + 0.62f}}, 3.0f, pal::Paper);
    p.Line({{0.12f, 0.08f, h + 0.2f}, {0.02f, 0.12f, h + 0.62f}}, 1.0f, pal::InkSoft, 0.6f);
    p.Box(0.16f, 0.38f, -0.24f, -0.04f, h + 0.1f, h + 0.2f, pal::Teal);
    p.Box(0.18f, 0.36f, -0.22f, -0.06f, h + 0.2f, h + 0.29f, pal::Coral);
    p.Cylinder(-0.28f, -0.18f, 0.06f, h + 0.1f, h + 0.14f, pal::Gold.Shade(0.8f));
    p.Line({{-0.28f, -0.18f, h + 0.14f}, {-0.28f, -0.18f, h + 0.5f}, {-0.2f, -0.18f, h + 0.62f}}, 2.6f,
           pal::Gold.Shade(0.75f));
    p.Cylinder(-0.17f, -0.18f, 0.07f, h + 0.42f, h + 0.6f, pal::Teal, true, 0.03f);
    // Centred just under the lower rim of the small shade, at h + 0.42, so the light falls on the
    // papers and books.
    Halo(s, p.P(-0.17f, -0.18f, h + 0.4f), 50, pal::Gold.Lighten(0.4f), 0.3f);
    return FinishObject(s.art, FootBox(p, u0, u1 + 0.04f, v0, v1 + 0.06f), &s.glow);
}

Image Chair() {
    Sheet s;
    auto& p = s.pen;
    const Color wood = pal::Wood.Shade(0.95f);
    const float r = 0.24f, seat = 0.72f;
    // Back legs and the backrest (towards the upper right), then the seat, then the front legs.
    p.Box(-r, -r + 0.07f, -r, -r + 0.07f, 0, seat, wood.Shade(0.85f));
    p.Box(r - 0.07f, r, -r, -r + 0.07f, 0, seat + 0.95f, wood);
    // The upper part of the far left post. It is separate from the leg below so that the leg can
    // be darker; the right post is a single box from floor to top.
    p.Box(-r, -r + 0.07f, -r, -r + 0.07f, seat, seat + 0.95f, wood);
    for (float h0 : {seat + 0.35f, seat + 0.62f})
        p.Box(-r + 0.07f, r - 0.07f, -r + 0.01f, -r + 0.06f, h0, h0 + 0.16f, wood.Lighten(0.08f));
    p.Box(-r - 0.02f, r + 0.02f, -r - 0.01f, -r + 0.08f, seat + 0.9f, seat + 1.02f, wood.Lighten(0.1f));
    // Must follow the backrest and precede the front legs, which end at its underside (h = seat).
    p.Box(-r, r, -r, r, seat, seat + 0.09f, wood);
    p.Box(-r, -r + 0.07f, r - 0.07f, r, 0, seat, wood);
    p.Box(r - 0.07f, r, r - 0.07f, r, 0, seat, wood.Shade(0.95f));
    p.Line({{-r + 0.07f, r - 0.03f, 0.25f}, {r - 0.07f, r - 0.03f, 0.25f}}, 3, wood.Shade(0.7f));
    // A knitted cushion.
    const Vec2 c = p.P(0.02f, 0.02f, seat + 0.16f);
    Path cushion;
    // A flat circle lying on the seat, made 4 px taller each way so that the cushion looks
    // stuffed.
    cushion.AddEllipse(c.x, c.y, IsoRadiusX(0.2f), IsoRadiusY(0.2f) + 4);
    s.c.Fill(cushion, Paint::Linear({c.x - 30, c.y - 20}, pal::Coral.Lighten(0.2f), {c.x + 30, c.y + 20},
                                    pal::Coral.Shade(0.85f)));
    s.c.Stroke(cushion.Contours().front(), 1.6f, kStillInk);
    s.c.Stroke({{c.x - 20, c.y - 2}, {c.x, c.y + 6}, {c.x + 20, c.y - 2}}, 1.4f, pal::Paper, 0.6f);
    return FinishObject(s.art, FootBox(p, -r - 0.02f, r + 0.05f, -r, r + 0.05f));
}

Image TeaTable() {
    Sheet s;
    auto& p = s.pen;
    const float top = 0.8f;
    p.Box(-0.2f, 0.2f, -0.03f, 0.03f, 0, 0.06f, pal::WoodDark);
    p.Box(-0.03f, 0.03f, -0.2f, 0.2f, 0, 0.06f, pal::WoodDark);
    p.Cylinder(0, 0, 0.05f, 0.06f, top - 0.1f, pal::WoodDark.Lighten(0.1f));
    // A lace cloth over the round top.
    p.Cylinder(0, 0, 0.42f, top - 0.2f, top, pal::Paper, false);
    // Nine dots on the front of the cloth's hem, from 0.1 pi to 0.9 pi, so none sits on the
    // outermost left or right point. They must use the same radius and height as the cloth's lower
    // edge.
    for (int k = 0; k < 9; ++k) {
        const float a = std::numbers::pi_v<float> * (0.1f + 0.8f * static_cast<float>(k) / 8.0f);
        const Vec2 b = p.P(0, 0, top - 0.2f);
        s.c.Fill(
            Path().AddCircle(b.x - IsoRadiusX(0.42f) * std::cos(a), b.y + IsoRadiusY(0.42f) * std::sin(a), 4),
            pal::Rose, 0.8f);
    }
    // Closes the cloth cylinder, which was drawn without a lid, with a disc at the same radius and
    // height.
    p.Disc(0, 0, 0.42f, top, pal::Paper);
    p.Disc(0, 0, 0.3f, top, pal::Rose.Lighten(0.45f), 0);
    // Teapot, two cups on saucers and a plate of biscuits.
    p.Disc(0.18f, 0.18f, 0.09f, top + 0.01f, pal::White);
    // Stands at the saucer's height and widens from 0.05 to 0.06 towards the lip.
    p.Cylinder(0.18f, 0.18f, 0.05f, top + 0.01f, top + 0.11f, pal::Sky.Lighten(0.3f), true, 0.06f);
    p.Disc(-0.2f, 0.12f, 0.09f, top + 0.01f, pal::White);
    p.Cylinder(-0.2f, 0.12f, 0.05f, top + 0.01f, top + 0.11f, pal::Sky.Lighten(0.3f), true, 0.06f);
    p.Disc(0.14f, -0.2f, 0.11f, top + 0.01f, pal::White);
    for (const Vec3 b :
         {Vec3{0.1f, -0.22f, top + 0.05f}, {0.18f, -0.18f, top + 0.05f}, {0.13f, -0.14f, top + 0.06f}})
        p.Ball(b, 7, 4.5f, pal::Wood.Lighten(0.2f));
    const Vec3 pot{-0.04f, -0.06f, top + 0.14f};
    const Vec3 spoutFrom{pot.u + 0.07f, pot.v - 0.07f, top + 0.13f},
        spoutTo{pot.u + 0.13f, pot.v - 0.15f, top + 0.24f};
    // A wide ink line under a narrower coloured one leaves a rim of (5.5 - 3.2) / 2, about 1.15
    // px, on each side. The same trick outlines the telescope's legs and the barrel's rope.
    p.Line({spoutFrom, spoutTo}, 5.5f, pal::Ink);
    p.Line({spoutFrom, spoutTo}, 3.2f, pal::Sky);
    p.Line({{pot.u - 0.06f, pot.v + 0.08f, top + 0.2f},
            {pot.u - 0.1f, pot.v + 0.13f, top + 0.14f},
            {pot.u - 0.06f, pot.v + 0.09f, top + 0.07f}},
           3.2f, pal::Sky.Shade(0.8f));
    // Drawn after the spout and the handle, so the pot's body hides where they join it.
    p.Ball(pot, 18, 14, pal::Sky.Lighten(0.15f));
    const Vec2 lid = p.P(pot.u, pot.v, pot.h + 0.19f);
    s.c.Fill(Path().AddEllipse(lid.x, lid.y, 9, 4), pal::Paper);
    s.c.Stroke({{lid.x - 9, lid.y}, {lid.x + 9, lid.y}}, 1.2f, kStillInk);
    p.Ball({pot.u, pot.v, pot.h + 0.26f}, 3.5f, 3.5f, pal::Coral);
    const Vec2 band = p.P(pot.u, pot.v, pot.h);
    s.c.Stroke({{band.x - 16, band.y + 1}, {band.x, band.y + 5}, {band.x + 16, band.y + 1}}, 2.4f, pal::Gold,
               0.9f);
    return FinishObject(s.art, FootRound(p, 0, 0, 0.4f));
}

Image Clock() {
    Sheet s;
    auto& p = s.pen;
    const Color wood = pal::WoodDark.Lighten(0.1f);
    p.Box(-0.3f, 0.3f, -0.24f, 0.24f, 0, 0.5f, wood);
    // The trunk is shallower than the base and head, so its front is at v = 0.17 while theirs is
    // at 0.24. The window and pendulum lie on the first plane, the dial on the second.
    p.Box(-0.22f, 0.22f, -0.17f, 0.17f, 0.5f, 2.15f, wood.Lighten(0.05f));
    // Pendulum window on the front.
    p.Plane({{-0.13f, 0.17f, 0.75f}, {0.13f, 0.17f, 0.75f}, {0.13f, 0.17f, 1.95f}, {-0.13f, 0.17f, 1.95f}},
            Paint::Linear(p.P(0, 0.17f, 1.95f), pal::Sky.Lighten(0.2f), p.P(0, 0.17f, 0.75f),
                          pal::Navy.Lighten(0.3f)),
            1.4f);
    p.Line({{0, 0.17f, 1.9f}, {0.02f, 0.17f, 1.1f}}, 2, pal::Gold.Shade(0.8f));
    // One cell along u is about 110 px across and one world unit is 64 px up, so 0.07 and 0.12
    // both come to about 7.7 px: the two radii differ so that the bob looks round.
    const auto bob = p.Upright({0.02f, 0.17f, 1.05f}, true, 0.07f, 0.12f, 24);
    s.c.Fill(Path().AddPolygon(bob), pal::Gold);
    p.Box(-0.3f, 0.3f, -0.24f, 0.24f, 2.15f, 2.95f, wood);
    p.Box(-0.24f, 0.24f, -0.2f, 0.2f, 2.95f, 3.05f, wood.Lighten(0.1f));
    p.Ball({0, 0, 3.12f}, 8, 8, pal::Gold);
    // The dial on the front of the head.
    const Vec3 dial{0, 0.24f, 2.55f};
    const auto ring = p.Upright(dial, true, 0.22f, 0.34f);
    s.c.Fill(Path().AddPolygon(ring), pal::Gold.Shade(0.9f));
    const auto face = p.Upright(dial, true, 0.18f, 0.28f);
    s.c.Fill(Path().AddPolygon(face), pal::Paper);
    for (int k = 0; k < 12; ++k) {
        // Steps of 30 degrees. Multiples of three land on the ends of the two axes and get the
        // larger dots at twelve, three, six and nine.
        const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 6;
        const Vec2 mark = p.P(dial.u + 0.14f * std::cos(a), dial.v, dial.h + 0.22f * std::sin(a));
        s.c.Fill(Path().AddCircle(mark.x, mark.y, k % 3 == 0 ? 2.4f : 1.4f), pal::Ink);
    }
    // The hands are fixed offsets from the centre: the long one almost straight up and the short
    // one along +u, so the clock stands near three.
    p.Line({{dial.u, dial.v, dial.h}, {dial.u + 0.02f, dial.v, dial.h + 0.19f}}, 2.4f, pal::Ink);
    p.Line({{dial.u, dial.v, dial.h}, {dial.u + 0.1f, dial.v, dial.h + 0.04f}}, 2.4f, pal::Ink);
    std::vector<Vec2> rim = ring;
    // Upright doesn't repeat its first point, so the copy is closed here before stroking.
    rim.push_back(ring.front());
    s.c.Stroke(rim, 1.6f, kStillInk);
    return FinishObject(s.art, FootBox(p, -0.32f, 0.34f, -0.26f, 0.28f));
}

Image Barrel() {
    Sheet s;
    auto& p = s.pen;
    const Color wood = pal::Wood.Shade(0.92f);
    // The lower half widens from 0.27 to 0.33 and the upper half mirrors it, so the belly is at
    // 0.58. This half needs no lid because the other stands on it.
    p.Cylinder(0, 0, 0.27f, 0, 0.58f, wood, false, 0.33f);
    p.Cylinder(0, 0, 0.33f, 0.58f, 1.16f, wood, true, 0.27f);
    for (float k : {-0.6f, -0.2f, 0.2f, 0.6f}) { // staves
        // Equal and opposite u and v move a point straight sideways on screen. The three points
        // follow the narrow, wide, narrow profile, so the lines bulge with the wood.
        p.Line({{0.27f * k * 0.7f, -0.27f * k * 0.7f, 0.02f},
                {0.33f * k * 0.7f, -0.33f * k * 0.7f, 0.58f},
                {0.27f * k * 0.7f, -0.27f * k * 0.7f, 1.14f}},
               1.4f, pal::WoodDark, 0.5f);
    }
    for (const float h : {0.16f, 0.46f, 0.7f, 1.0f}) {
        // The barrel's radius at this height, less 0.004. At h = 0.16 that is 0.33 - 0.06 * 0.42 /
        // 0.58 - 0.004 = 0.283, and h = 1.0 gives the same, as the hoops are placed evenly about
        // 0.58. Change it together with the two cylinders.
        const float r = 0.33f - 0.06f * std::abs(h - 0.58f) / 0.58f - 0.004f;
        const Vec2 c = p.P(0, 0, h);
        std::vector<Vec2> arc;
        for (int i = 0; i <= 20; ++i) {
            const float a = std::numbers::pi_v<float> * static_cast<float>(i) / 20;
            arc.push_back({c.x - IsoRadiusX(r) * std::cos(a), c.y + IsoRadiusY(r) * std::sin(a)});
        }
        s.c.Stroke(arc, 4, pal::InkSoft);
        s.c.Stroke(arc, 1.2f, pal::Stone.Lighten(0.3f), 0.6f);
    }
    // A coil of rope on the lid.
    const Vec2 lid = p.P(0.02f, 0.02f, 1.18f);
    for (float r : {0.17f, 0.11f}) {
        Path ring;
        ring.AddEllipse(lid.x, lid.y, IsoRadiusX(r), IsoRadiusY(r));
        s.c.Stroke(ring.Contours().front(), 9, pal::Ink, 0.8f);
        s.c.Stroke(ring.Contours().front(), 6, pal::Sand);
    }
    return FinishObject(s.art, FootRound(p, 0, 0, 0.3f));
}

Image Signpost() {
    Sheet s;
    auto& p = s.pen;
    p.Cylinder(0, 0, 0.16f, 0, 0.16f, pal::Stone);
    p.Box(-0.05f, 0.05f, -0.05f, 0.05f, 0.16f, 3.05f, pal::Wood.Shade(0.9f));
    p.Box(-0.07f, 0.07f, -0.07f, 0.07f, 3.05f, 3.12f, pal::WoodDark);
    // Arrow boards: to the harbour (along x) and to the lighthouse (along y), with painted letters.
    auto board = [&](bool alongU, float h, float from, float to, const Color& tone) {
        // Turns a position along the board and a height into a grid point. The fixed 0.06 puts the
        // board just in front of the post's face at 0.05.
        auto at = [&](float a, float hh) { return alongU ? Vec3{a, 0.06f, hh} : Vec3{0.06f, a, hh}; };
        // Lets one shape point either way: the shoulders are 0.14 short of the tip on the side of
        // `from`. The last board runs from 0.12 to -0.5, so its shoulders are at -0.36.
        const float dir = to > from ? 1.0f : -1.0f;
        p.Plane({at(from, h - 0.17f), at(to - 0.14f * dir, h - 0.17f), at(to, h),
                 at(to - 0.14f * dir, h + 0.17f), at(from, h + 0.17f)},
                tone, 1.8f);
        for (int l = 0; l < 4; ++l) {
            // The marks sit at 14, 29, 44 and 59 per cent of the length, which keeps them off the
            // pointed end.
            const float a = from + (to - from) * (0.14f + 0.15f * static_cast<float>(l));
            p.Line({at(a, h - 0.06f), at(a + 0.05f * dir, h + 0.07f)}, 3, pal::Ink, 0.55f);
        }
    };
    board(true, 2.7f, -0.12f, 0.55f, pal::Paper);
    board(false, 2.25f, -0.12f, 0.55f, pal::Sky.Lighten(0.2f));
    board(true, 1.8f, 0.12f, -0.5f, pal::Peach);
    // A gull has landed on the cap.
    const Vec2 g = p.P(0, 0, 3.2f);
    // The bird is built in pixels around g, facing right. Body and head come first, since the
    // beak, the wing and the eye are laid over them.
    s.c.Fill(Path().AddEllipse(g.x, g.y, 13, 8), pal::White);
    s.c.Fill(Path().AddCircle(g.x + 9, g.y - 8, 6), pal::White);
    s.c.Fill(Path().AddPolygon({{g.x + 14, g.y - 9}, {g.x + 22, g.y - 7}, {g.x + 14, g.y - 5}}), pal::Gold);
    s.c.Fill(Path().AddEllipse(g.x - 3, g.y - 2, 8, 4), pal::Stone);
    s.c.Fill(Path().AddCircle(g.x + 10, g.y - 9, 1.4f), pal::Ink);
    return FinishObject(s.art, FootRound(p, 0, 0, 0.2f));
}

Image Telescope() {
    Sheet s;
    auto& p = s.pen;
    const Vec3 head{0, 0, 1.25f};
    // These two legs go behind the tube; the third is drawn after it, so that it passes in front.
    for (const Vec3 foot : {Vec3{-0.3f, -0.1f, 0}, Vec3{0.25f, -0.2f, 0}}) {
        p.Line({head, foot}, 7, pal::Ink);
        p.Line({head, foot}, 4, pal::WoodDark.Lighten(0.1f));
    }
    // The brass tube looks out to sea, towards the upper left.
    const Vec2 mount = p.P(head);
    // The tube is laid out in pixels from the mount, not on the grid, so it keeps this angle
    // whatever the pen's projection does to other parts.
    const Vec2 eye{mount.x + 40, mount.y + 26}, lens{mount.x - 62, mount.y - 52};
    const float dx = lens.x - eye.x, dy = lens.y - eye.y, len = std::hypot(dx, dy);
    // Unit normal of the tube. With dx = -102 and dy = -78 it points to the upper right, so the +n
    // edge is the lit one in the gradient below. The length is fixed by the offsets above, about
    // 128 px, and can't be zero.
    const float nx = -dy / len, ny = dx / len;
    // One tapered piece: t0 and t1 are fractions of the way from the eyepiece (0) to the lens (1),
    // w0 and w1 half-widths in pixels.
    auto section = [&](float t0, float t1, float w0, float w1, const Color& tone) {
        const Vec2 a{eye.x + dx * t0, eye.y + dy * t0}, b{eye.x + dx * t1, eye.y + dy * t1};
        Path tube;
        tube.AddPolygon({{a.x + nx * w0, a.y + ny * w0},
                         {b.x + nx * w1, b.y + ny * w1},
                         {b.x - nx * w1, b.y - ny * w1},
                         {a.x - nx * w0, a.y - ny * w0}});
        s.c.Fill(tube, Paint::Linear({a.x + nx * w0, a.y + ny * w0}, tone.Lighten(0.35f),
                                     {a.x - nx * w0, a.y - ny * w0}, tone.Shade(0.75f)));
        s.c.Stroke({{a.x + nx * w0, a.y + ny * w0},
                    {b.x + nx * w1, b.y + ny * w1},
                    {b.x - nx * w1, b.y - ny * w1},
                    {a.x - nx * w0, a.y - ny * w0},
                    {a.x + nx * w0, a.y + ny * w0}},
                   1.6f, kStillInk);
    };
    section(0, 0.3f, 7, 8, pal::Gold.Shade(0.85f));
    // Each piece starts a little before the previous one ends (0.28 against 0.3) and is wider, so
    // it covers the joint like a sliding tube.
    section(0.28f, 0.62f, 10, 11, pal::Gold);
    section(0.6f, 1.0f, 13, 15, pal::Gold.Shade(0.95f));
    section(0.94f, 1.02f, 17, 17, pal::WoodDark);
    Path glass;
    glass.AddEllipse(lens.x + dx * 0.02f, lens.y + dy * 0.02f, 7, 15);
    // Rotate turns about the origin, so the ellipse is moved there from the lens point, turned to
    // the tube's direction and moved back. Its short radius then lies along the tube and its long
    // one, 15, matches the tube's half-width at the lens.
    s.c.Fill(glass.Transformed(Affine::Translate(-lens.x, -lens.y)
                                   .Then(Affine::Rotate(std::atan2(dy, dx)))
                                   .Then(Affine::Translate(lens.x, lens.y))),
             pal::Sky.Lighten(0.3f));
    p.Line({head, {0.05f, 0.3f, 0}}, 7, pal::Ink);
    p.Line({head, {0.05f, 0.3f, 0}}, 4, pal::WoodDark.Lighten(0.2f));
    // Last, to hide the point where the legs and the tube meet.
    p.Ball(head, 9, 8, pal::WoodDark);
    return FinishObject(s.art, FootRound(p, 0, 0, 0.3f));
}

Image Radio() {
    Sheet s;
    auto& p = s.pen;
    const float table = 0.78f;
    p.Box(-0.3f, 0.3f, -0.24f, 0.24f, 0, table, pal::WoodDark.Lighten(0.15f));
    p.Plane({{-0.24f, 0.24f, 0.12f},
             {0.24f, 0.24f, 0.12f},
             {0.24f, 0.24f, table - 0.12f},
             {-0.24f, 0.24f, table - 0.12f}},
            pal::WoodDark, 1.2f);
    p.Line({{-0.04f, 0.24f, 0.45f}, {0.04f, 0.24f, 0.45f}}, 3.2f, pal::Gold);
    // The wireless: a round-shouldered wooden set with a cloth grille, a lit dial and two knobs.
    const float r0 = table, r1 = table + 0.62f;
    p.Box(-0.26f, 0.26f, -0.16f, 0.16f, r0, r1, pal::Wood);
    const auto arch = p.Upright({0, 0.16f, r1 - 0.06f}, true, 0.26f, 0.26f, 48);
    // Takes the first half of the ellipse, both ends included, as the curved top. This depends on
    // Upright starting at one end of the level axis and going over the top first.
    std::vector<Vec2> dome;
    for (size_t i = 0; i <= arch.size() / 2; ++i)
        dome.push_back(arch[i]);
    s.c.Fill(Path().AddPolygon(dome), pal::Wood.Lighten(0.05f));
    // The half ellipse is stroked unclosed, so no ink line separates the rounded top from the box
    // below.
    s.c.Stroke(dome, 1.8f, kStillInk);
    p.Plane({{-0.2f, 0.16f, r0 + 0.08f},
             {0.04f, 0.16f, r0 + 0.08f},
             {0.04f, 0.16f, r1 - 0.02f},
             {-0.2f, 0.16f, r1 - 0.02f}},
            pal::Sand, 1.4f);
    for (int k = 1; k < 5; ++k) {
        // Four threads split the grille's 0.24 width into five strips of 0.048.
        const float u = -0.2f + 0.048f * static_cast<float>(k);
        p.Line({{u, 0.16f, r0 + 0.1f}, {u, 0.16f, r1 - 0.04f}}, 1.4f, pal::WoodDark, 0.5f);
    }
    const auto dial = p.Upright({0.14f, 0.16f, r1 - 0.12f}, true, 0.07f, 0.1f, 24);
    s.c.Fill(Path().AddPolygon(dial), pal::Gold.Lighten(0.3f));
    p.Line({{0.14f, 0.16f, r1 - 0.12f}, {0.17f, 0.16f, r1 - 0.05f}}, 1.6f, pal::Coral);
    p.Ball({0.1f, 0.17f, r0 + 0.14f}, 6, 6, pal::InkSoft);
    p.Ball({0.19f, 0.17f, r0 + 0.14f}, 6, 6, pal::InkSoft);
    p.Line({{0.1f, -0.08f, r1 + 0.18f}, {0.28f, -0.3f, r1 + 0.95f}}, 2, pal::Stone.Shade(0.8f));
    p.Ball({0.28f, -0.3f, r1 + 0.95f}, 3.5f, 3.5f, pal::Coral);
    // A small halo, so the dial glows and not the whole set.
    Halo(s, p.P(0.14f, 0.16f, r1 - 0.12f), 26, pal::Gold.Lighten(0.5f), 0.45f);
    return FinishObject(s.art, FootBox(p, -0.32f, 0.34f, -0.26f, 0.28f), &s.glow);
}

Image VendingMachine() {
    Sheet s;
    auto& p = s.pen;
    const float u0 = -0.42f, u1 = 0.42f, v0 = -0.3f, v1 = 0.3f, top = 2.7f;
    p.Box(u0, u1, v0, v1, 0, top, pal::Blue.Lighten(0.1f));
    p.Plane({{u0 + 0.02f, v1, top - 0.35f},
             {u1 - 0.02f, v1, top - 0.35f},
             {u1 - 0.02f, v1, top - 0.08f},
             {u0 + 0.02f, v1, top - 0.08f}},
            pal::Paper, 1.2f);
    p.Line({{-0.25f, v1, top - 0.22f}, {0.05f, v1, top - 0.22f}}, 5, pal::Coral);
    p.Line({{0.12f, v1, top - 0.22f}, {0.25f, v1, top - 0.22f}}, 5, pal::Teal);
    // The lit window with three rows of bottles and cans.
    p.Plane({{u0 + 0.06f, v1, 0.95f},
             {0.18f, v1, 0.95f},
             {0.18f, v1, top - 0.45f},
             {u0 + 0.06f, v1, top - 0.45f}},
            Paint::Linear(p.P(0, v1, top - 0.45f), pal::Sky.Lighten(0.6f), p.P(0, v1, 0.95f), pal::Sky),
            1.6f);
    const Color drinks[] = {pal::Coral, pal::Gold, pal::Teal, pal::Berry, pal::Leaf, pal::Lilac};
    for (int row = 0; row < 3; ++row) {
        // Rows start at 1.02, 1.44 and 1.86; the top one ends at 2.12, inside the window that
        // reaches 2.25.
        const float h0 = 1.02f + static_cast<float>(row) * 0.42f;
        for (int k = 0; k < 5; ++k) {
            // Five bottles, 0.07 wide and 0.105 apart; the last runs from 0.11 to 0.18, exactly
            // the window's right edge.
            const float u = u0 + 0.11f + static_cast<float>(k) * 0.105f;
            p.Plane({{u, v1, h0}, {u + 0.07f, v1, h0}, {u + 0.07f, v1, h0 + 0.26f}, {u, v1, h0 + 0.26f}},
                    drinks[(row * 2 + k) % 6], 1.0f);
            p.Line({{u + 0.015f, v1, h0 + 0.2f}, {u + 0.015f, v1, h0 + 0.06f}}, 1.6f, pal::White, 0.6f);
        }
        p.Line({{u0 + 0.08f, v1, h0 - 0.02f}, {0.16f, v1, h0 - 0.02f}}, 2, pal::Paper, 0.8f);
    }
    // Buttons, the coin slot and the tray at the bottom.
    for (int k = 0; k < 4; ++k)
        p.Ball({0.3f, v1, 1.2f + static_cast<float>(k) * 0.22f}, 5, 5, k % 2 ? pal::Gold : pal::Coral);
    p.Plane({{0.26f, v1, 2.15f}, {0.36f, v1, 2.15f}, {0.36f, v1, 2.22f}, {0.26f, v1, 2.22f}}, pal::InkSoft);
    p.Plane({{u0 + 0.1f, v1, 0.2f}, {0.2f, v1, 0.2f}, {0.2f, v1, 0.55f}, {u0 + 0.1f, v1, 0.55f}},
            pal::NavyDeep, 1.4f);
    p.Line({{u0 + 0.1f, v1, 0.55f}, {0.2f, v1, 0.55f}}, 4, pal::Stone.Lighten(0.3f));
    // Centred close to the middle of the window, not of the machine.
    Halo(s, p.P(-0.1f, v1, 1.65f), 110, pal::Sky.Lighten(0.6f), 0.22f);
    return FinishObject(s.art, FootBox(p, u0, u1 + 0.04f, v0, v1 + 0.06f), &s.glow);
}

Image Bench() {
    Sheet s;
    auto& p = s.pen;
    const Color iron = pal::InkSoft, wood = pal::Wood.Lighten(0.05f);
    const float seat = 0.5f;
    // Iron ends with arm rests, slats of painted wood for the seat and the back.
    for (float u : {-0.44f, 0.38f}) {
        // The rear posts come before the back slats, the seat and the front legs, as those stand
        // nearer to the viewer.
        p.Box(u, u + 0.06f, -0.2f, -0.14f, 0, seat + 0.85f, iron);
    }
    for (int k = 0; k < 2; ++k) {
        const float h0 = seat + 0.3f + static_cast<float>(k) * 0.28f;
        p.Box(-0.46f, 0.46f, -0.2f, -0.15f, h0, h0 + 0.17f, wood.Shade(0.95f));
    }
    for (int k = 0; k < 3; ++k) {
        // Slats are 0.1 deep with gaps of 0.02, and the last ends at 0.18.
        const float v = -0.16f + static_cast<float>(k) * 0.12f;
        p.Box(-0.46f, 0.46f, v, v + 0.1f, seat, seat + 0.06f, wood);
    }
    for (float u : {-0.44f, 0.38f}) {
        p.Box(u, u + 0.06f, 0.14f, 0.2f, 0, seat + 0.3f, iron);
        // The arm rest runs from the rear post to just above the front leg, which ends at seat +
        // 0.3; its 6 px width closes the small gap.
        p.Line({{u + 0.03f, -0.17f, seat + 0.36f}, {u + 0.03f, 0.2f, seat + 0.33f}}, 6, iron);
        p.Line({{u + 0.03f, -0.17f, seat + 0.36f}, {u + 0.03f, 0.2f, seat + 0.33f}}, 2, pal::Stone, 0.7f);
    }
    return FinishObject(s.art, FootBox(p, -0.48f, 0.5f, -0.24f, 0.26f));
}

Image Postbox() {
    Sheet s;
    auto& p = s.pen;
    p.Box(-0.24f, 0.24f, -0.24f, 0.24f, 0, 0.12f, pal::Stone);
    // Left open at the top because the dome drawn next covers it.
    p.Cylinder(0, 0, 0.19f, 0.12f, 1.55f, pal::Coral.Shade(0.95f), false);
    const Vec2 dome = p.P(0, 0, 1.55f);
    Path cap;
    // Centred on the cylinder's upper end, so its lower half hangs over the front. At 0.22 it is
    // wider than the body's 0.19 and makes an overhanging edge.
    cap.AddEllipse(dome.x, dome.y, IsoRadiusX(0.22f), 26);
    s.c.Fill(cap, Paint::Radial({dome.x - 14, dome.y - 14}, 48, pal::Coral.Lighten(0.3f),
                                pal::Coral.Shade(0.75f)));
    s.c.Stroke(cap.Contours().front(), 1.8f, kStillInk);
    p.Ball({0, 0, 1.55f + 0.42f}, 6, 6, pal::Gold);
    // The slot, a cream plate and a gold band.
    auto frontArc = [&](float h, float inset) {
        // Points on the body's front at height h. `inset` is the share of the half circle that is
        // kept, centred on the front: 1 goes from side to side, while 0.42 gives angles from 0.29
        // pi to 0.71 pi.
        const Vec2 at = p.P(0, 0, h);
        std::vector<Vec2> arc;
        for (int i = 0; i <= 20; ++i) {
            const float a =
                std::numbers::pi_v<float> * (0.5f + (static_cast<float>(i) / 20.0f - 0.5f) * inset);
            arc.push_back({at.x - IsoRadiusX(0.19f) * std::cos(a), at.y + IsoRadiusY(0.19f) * std::sin(a)});
        }
        return arc;
    };
    s.c.Stroke(frontArc(1.3f, 1.0f), 5, pal::Gold, 0.9f);
    s.c.Stroke(frontArc(1.06f, 0.42f), 5, pal::Ink);
    std::vector<Vec2> plate = frontArc(0.88f, 0.3f), lower = frontArc(0.6f, 0.3f);
    // The lower arc is added backwards, so the outline runs along the top and returns along the
    // bottom; in forward order its sides would cross.
    plate.insert(plate.end(), lower.rbegin(), lower.rend());
    s.c.Fill(Path().AddPolygon(plate), pal::Paper);
    plate.push_back(plate.front());
    s.c.Stroke(plate, 1.4f, kStillInk);
    return FinishObject(s.art, FootBox(p, -0.26f, 0.28f, -0.26f, 0.28f));
}

Image Lifebuoy() {
    Sheet s;
    auto& p = s.pen;
    p.Box(-0.06f, 0.06f, -0.06f, 0.06f, 0, 2.2f, pal::Paper.Shade(0.95f));
    p.Box(-0.09f, 0.09f, -0.09f, 0.09f, 2.2f, 2.28f, pal::Teal);
    // The ring hangs on the post's front; red and white quarters and a rope round it.
    const Vec3 c{0, 0.1f, 1.35f};
    // Both ellipses use 48 steps, so equal indices are at equal angles and can be joined straight
    // across the ring.
    const auto outer = p.Upright(c, true, 0.3f, 0.56f, 48);
    const auto inner = p.Upright(c, true, 0.17f, 0.32f, 48);
    // Eight pieces of six steps use up all 48 points; this count, the steps and the % 48 belong
    // together.
    for (int q = 0; q < 8; ++q) {
        std::vector<Vec2> seg;
        // Includes the end point, so neighbours share an edge. The last piece runs from 42 to 48,
        // and 48 % 48 wraps round to point 0.
        for (int i = q * 6; i <= q * 6 + 6; ++i)
            seg.push_back(outer[static_cast<size_t>(i % 48)]);
        for (int i = q * 6 + 6; i >= q * 6; --i)
            seg.push_back(inner[static_cast<size_t>(i % 48)]);
        s.c.Fill(Path().AddPolygon(seg), q % 2 ? pal::Paper : pal::Coral);
    }
    // Takes its points by value, so closing the line leaves `outer` and `inner` unchanged.
    auto loop = [](std::vector<Vec2> pts) {
        pts.push_back(pts.front());
        return pts;
    };
    s.c.Stroke(loop(outer), 1.8f, kStillInk);
    s.c.Stroke(loop(inner), 1.8f, kStillInk);
    // 0.235 and 0.44 are the means of the outer and inner radii, which puts the rope along the
    // middle of the ring.
    s.c.Stroke(loop(p.Upright(c, true, 0.235f, 0.44f, 48)), 1.8f, pal::Sand.Shade(0.8f), 0.8f);
    p.Line({{0, 0.08f, 2.1f}, {-0.14f, 0.1f, 1.85f}}, 2.2f, pal::Sand.Shade(0.7f));
    p.Line({{0, 0.08f, 2.1f}, {0.14f, 0.1f, 1.85f}}, 2.2f, pal::Sand.Shade(0.7f));
    return FinishObject(s.art, FootRound(p, 0, 0, 0.16f));
}

// A boulder the storm threw onto the cape path: grey stone, wet from the rain, a tuft of grass at its
// foot.
Image Rock() {
    Sheet s;
    auto& p = s.pen;
    const Color stone = pal::Stone.Shade(0.9f);
    p.Ball({0.12f, 0.18f, 0.3f}, 52, 40, stone.Shade(0.92f));
    // The main mass covers much of the first stone; the third is drawn over its right side.
    p.Ball({-0.05f, -0.05f, 0.62f}, 78, 66, stone);
    p.Ball({0.28f, -0.22f, 0.32f}, 44, 34, stone.Lighten(0.08f));
    // Cracks and a wet sheen along the top.
    const Vec2 top = p.P(-0.05f, -0.05f, 1.05f);
    s.c.Stroke({{top.x - 30, top.y + 22}, {top.x - 12, top.y + 40}, {top.x - 18, top.y + 66}}, 2.4f, pal::Ink,
               0.55f);
    s.c.Stroke({{top.x + 24, top.y + 30}, {top.x + 36, top.y + 58}}, 2.0f, pal::Ink, 0.45f);
    s.c.Stroke({{top.x - 40, top.y + 4}, {top.x - 10, top.y - 8}, {top.x + 20, top.y - 4}}, 4.0f, pal::White,
               0.35f);
    for (int k = 0; k < 5; ++k) { // grass tufts at its foot
        // Five tufts along the lower left foot, from u = -0.38 to 0.1, each with a dark blade and
        // a shorter light one.
        const Vec2 g = p.P(-0.38f + 0.12f * k, 0.36f, 0);
        s.c.Stroke({{g.x, g.y}, {g.x - 4, g.y - 16}}, 2.2f, pal::LeafDark, 0.9f);
        s.c.Stroke({{g.x + 4, g.y}, {g.x + 8, g.y - 13}}, 2.2f, pal::Leaf, 0.9f);
    }
    return FinishObject(s.art, FootRound(p, 0.05f, 0.05f, 0.46f));
}

// The bakery's flour: three plump cloth sacks tied at the neck, the town's lighthouse stamped on them.
Image FlourSacks() {
    Sheet s;
    auto& p = s.pen;
    const Color cloth = pal::Cream.Lighten(0.2f);
    // `at` is the middle of the sack, with its radii in pixels.
    auto sack = [&](Vec3 at, float rx, float ry) {
        p.Ball(at, rx, ry, cloth);
        // This is the sack's centre on screen; the tied neck is found from it by going up ry.
        const Vec2 neck = p.P(at.u, at.v, at.h);
        s.c.Fill(Path().AddEllipse(neck.x + 4, neck.y - ry + 4, rx * 0.32f, ry * 0.22f), cloth.Shade(0.9f));
        s.c.Stroke({{neck.x - rx * 0.22f, neck.y - ry + 10}, {neck.x + rx * 0.3f, neck.y - ry + 10}}, 3.0f,
                   pal::WoodDark, 0.9f);
        // The stamp: a small lighthouse in coral on the front.
        const float x = neck.x - 6, y = neck.y + 4;
        // The stamp has the same pixel size on each sack. The tower narrows from 12 to 6 px and
        // ends at y - 10, where the lantern's rectangle begins.
        s.c.Fill(Path().AddPolygon({{x - 6, y + 16}, {x + 6, y + 16}, {x + 3, y - 10}, {x - 3, y - 10}}),
                 pal::Coral, 0.8f);
        s.c.Fill(Path().AddRect(x - 5, y - 16, 10, 6), pal::Coral, 0.8f);
    };
    sack({-0.22f, 0.12f, 0.38f}, 52, 44);
    sack({0.18f, -0.2f, 0.38f}, 50, 42);
    // The upper sack rests between the other two, so it is drawn last and covers their tops.
    sack({-0.02f, -0.02f, 0.95f}, 46, 38);
    // A dusting of flour on the floor.
    const Vec2 f = p.P(0.3f, 0.35f, 0);
    s.c.Fill(Path().AddEllipse(f.x, f.y, 26, 8), pal::White, 0.55f);
    return FinishObject(s.art, FootBox(p, -0.42f, 0.42f, -0.42f, 0.42f));
}

// Ties the name used in the picture's path to the function that draws it.
struct Still {
    const char* name;
    Image (*draw)();
};

// A new object needs a row here to be made at all. The order is also the order of the name list
// and of the pictures in the catalogue, and names must differ because each becomes a file name.
constexpr Still kStills[] = {
    {"Lamp", Lamp},           {"Lens", Lens},
    {"Crate", Crate},         {"PottedPlant", PottedPlant},
    {"Bookshelf", Bookshelf}, {"Desk", Desk},
    {"Chair", Chair},         {"TeaTable", TeaTable},
    {"Clock", Clock},         {"Barrel", Barrel},
    {"Signpost", Signpost},   {"Telescope", Telescope},
    {"Radio", Radio},         {"VendingMachine", VendingMachine},
    {"Bench", Bench},         {"Postbox", Postbox},
    {"Lifebuoy", Lifebuoy},   {"Rock", Rock},
    {"FlourSacks", FlourSacks},
};

} // namespace

// Describes the group first, with the names joined by commas, and then adds one picture per row
// under it.
void AddStillObjects(Catalogue& cat) {
    std::string names;
    for (const Still& s : kStills)
        names += (names.empty() ? "" : ", ") + std::string(s.name);
    cat.BeginGroup(
        "Objects/<Name>.png", kStillW, kStillH, "foot: (128, 372), the cell's bottom corner; (0.5, 0.03125)",
        "Still objects (map object type 1), one cell, one picture each; the cell's centre at (128, 308). "
        "Name = " +
            names);
    // Hands over the function itself, not a finished image; the size passed here must match the
    // one each Sheet is built with.
    for (const Still& s : kStills)
        cat.Add(std::string("Objects/") + s.name + ".png", kStillW, kStillH, s.draw);
}

} // namespace artgen
