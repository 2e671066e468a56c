/*
 * Paints a whole map grid as one picture in diamond projection. Place works out scale, size and
 * origin; the painter then sorts the grid's numbers into kinds of cells, and Run paints in layers:
 * ground shadow and slab sides, floor tiles, soft shading, and last the upright blocks from back
 * to front. Colour and detail choices come from hashes of cell position and theme, so the same
 * input gives the same picture. The placement can be written as JSON, so that whoever uses the
 * picture can line it up with the world.
 */
#include "MapPainter.h"

#include "Canvas.h"
#include "Catalogue.h"
#include "Palette.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>

namespace artgen {

namespace {

// IsoPen::kHalfCellW and the note in PlacementJson hold the same 1.72, so all three must change
// together or objects and positions no longer fit the map.
constexpr float kHalfW = 1.72f;   // half the diamond's width in world units
constexpr float kTallWall = 2.5f; // back walls: a standing character stays below their tops
constexpr float kLowWall = 0.42f; // front walls are a parapet so they never hide the room
constexpr float kSlab = 0.55f;    // floor thickness shown along open front edges
constexpr float kMargin = 0.4f;
constexpr int kMaxSide = 8192; // textures larger than this are drawn at a lower scale

// Void is empty space outside the map's floor; the other kinds all get a floor tile, even where a
// block later hides it.
enum class CellKind { Void, Floor, Wall, Furniture, Counter, Cabinet, Door, Lift };

uint32_t Hash(int a, int b, int c = 0) {
    // The arithmetic is unsigned, so overflow wraps in a defined way and the result repeats from
    // run to run. Changing a constant here reshuffles the varied details of all maps.
    uint32_t h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u ^
                 static_cast<uint32_t>(c) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}
float Rand01(int a, int b, int c = 0) {
    // Yields 0 to 0.999 in steps of a thousandth, never 1.
    return static_cast<float>(Hash(a, b, c) % 1000u) / 1000.0f;
}

bool IsBlocked(int v) {
    // The gap at 2 is deliberate in effect: Classify turns that value into a counter, which must
    // not take part in the wall search.
    return v == 1 || (v >= 3 && v <= 99);
}
// Narrower than IsOpen in the painter, which also accepts counters and cabinets.
bool IsWalkable(CellKind k) {
    return k == CellKind::Floor;
}

struct Theme {
    Color floorA, floorB, grout, wallFace, wallTop, trim, slab;
    // OutdoorTheme also sets 4 for grass, and FloorTile has a case for it.
    int floorStyle; // 0 planks, 1 checker, 2 carpet, 3 stone
};

Theme PickTheme(int theme) {
    static const Theme themes[] = {
        {pal::Wood.Lighten(0.25f), pal::Wood.Lighten(0.12f), pal::Wood.Shade(0.72f), pal::WallFace,
         pal::WallTop, pal::Cream, pal::WoodDark.Shade(0.8f), 0},
        {pal::Cream, pal::Sky, pal::Stone.Lighten(0.3f), pal::Teal.Shade(0.62f), pal::Paper, pal::Sky,
         pal::Stone.Shade(0.7f), 1},
        {pal::Rose.Lighten(0.2f), pal::Rose, pal::Berry.Lighten(0.2f), pal::Berry.Shade(0.6f), pal::Cream,
         pal::Gold, pal::WoodDark, 2},
        {pal::Sand, pal::Sand.Shade(0.93f), pal::Stone, pal::Brick.Shade(0.8f), pal::Sand.Lighten(0.5f),
         pal::Sand, pal::Stone.Shade(0.6f), 3},
    };
    // The unsigned cast keeps the index in range for negative themes: -1 becomes 4294967295, which
    // leaves 3. Theme 5 gives 1.
    return themes[static_cast<unsigned>(theme) % 4u];
}

// In the open air: a cobbled street between stone walls, or grass behind low stone walls.
Theme OutdoorTheme(const std::string& kind) {
    // Any other non-empty kind gets the street below, so a misspelt one does not fail but turns
    // into cobbles.
    if (kind == "grass")
        return {pal::Leaf.Lighten(0.1f),
                pal::Leaf.Shade(0.92f),
                pal::LeafDark,
                pal::Stone.Shade(0.85f),
                pal::Stone.Lighten(0.3f),
                pal::Stone,
                pal::Stone.Shade(0.6f),
                4};
    return {pal::Stone.Lighten(0.35f), pal::Sand.Shade(0.95f),
            pal::Stone.Shade(0.8f),    pal::Brick.Shade(0.85f),
            pal::Sand.Lighten(0.4f),   pal::Sand,
            pal::Stone.Shade(0.6f),    3};
}

struct Cell {
    CellKind kind = CellKind::Void;
    // Number of the connected piece of furniture, or -1 for all other kinds.
    int cluster = -1;
    // Set by Classify for each cell, floor included, so it means something just together with the
    // kind.
    bool tall = false;
    int doorFace = 0; // 1: lower-left face, 2: lower-right face
};

// Holds what one painting needs: the constructor fixes theme and placement and classifies the
// cells, and the drawing methods are const and read that state. The grid is kept by reference and
// must outlive the painter.
class Painter {
public:
    // The theme number is also the seed for the varied details, even outdoors, where the colours
    // come from the grid instead.
    Painter(const TmxGrid& grid, int theme, bool overlay)
        : grid_(grid), theme_(grid.outdoor.empty() ? PickTheme(theme) : OutdoorTheme(grid.outdoor)),
          seed_(theme), overlay_(overlay), outdoor_(!grid.outdoor.empty()) {
        place_ = MapPainter::Place(grid);
        Classify();
    }

    Image Run() {
        Image image(place_.width, place_.height);
        Canvas canvas(image);
        if (!overlay_) {
            DropShadow(image);
            SlabSides(canvas);
        }
        // The whole floor comes before any block, because a block rises over the tiles behind it.
        // The shading that follows needs finished tiles below it and must itself be covered by the
        // blocks.
        for (int y = 0; y < grid_.height; ++y)
            for (int x = 0; x < grid_.width; ++x)
                if (IsFloorLike(x, y))
                    FloorTile(canvas, x, y);
        WallOcclusion(canvas);
        FurnitureShadows(image);
        // Painter's order: back rows first, so nearer blocks cover farther ones.
        for (int s = 0; s <= grid_.width + grid_.height; ++s) {
            for (int x = 0; x < grid_.width; ++x) {
                const int y = s - x;
                if (y < 0 || y >= grid_.height)
                    continue;
                Block(canvas, x, y);
            }
        }
        return image;
    }

private:
    // World → picture pixels.
    Vec2 P(float wx, float wy) const {
        // World y points up and picture y down, hence the minus sign.
        return {place_.originX + wx * place_.pixelsPerUnit, place_.originY - wy * place_.pixelsPerUnit};
    }
    Vec2 Centre(int x, int y) const {
        // Cell (0, 0) sits at the world origin. Cell (3, 1) is centred at (1.72 × 2, −4) = (3.44,
        // −4).
        return {kHalfW * static_cast<float>(x - y), -static_cast<float>(x + y)};
    }
    // Diamond corners of a cell at height h, world units: top, right, bottom, left.
    std::vector<Vec2> Diamond(int x, int y, float h, float shrink = 1.0f) const {
        // Height is simply added to world y, and shrink scales the diamond about its centre. The
        // drawing methods pick corners by index, so the order of the four points must stay as it
        // is.
        const Vec2 c = Centre(x, y);
        return {P(c.x, c.y + shrink + h), P(c.x + kHalfW * shrink, c.y + h), P(c.x, c.y - shrink + h),
                P(c.x - kHalfW * shrink, c.y + h)};
    }
    const Cell& At(int x, int y) const {
        // Cells beyond the grid read as Void, so neighbour tests at the border need no bounds
        // check of their own.
        static const Cell outside;
        if (x < 0 || y < 0 || x >= grid_.width || y >= grid_.height)
            return outside;
        return cells_[static_cast<size_t>(y) * grid_.width + x];
    }
    bool IsFloorLike(int x, int y) const { return At(x, y).kind != CellKind::Void; }

    // Works in four passes that build on each other: kinds from the grid's numbers, walls split
    // off from furniture, furniture grouped into clusters, and last heights and door directions
    // from the neighbours.
    void Classify() {
        cells_.assign(grid_.cells.size(), {});
        for (int y = 0; y < grid_.height; ++y) {
            for (int x = 0; x < grid_.width; ++x) {
                const int v = grid_.Get(x, y);
                Cell& c = cells_[static_cast<size_t>(y) * grid_.width + x];
                // The order of tests does not matter, since the ranges do not overlap. What is
                // left for Floor is 0 and everything from 1000 up.
                if (v < 0)
                    c.kind = CellKind::Void;
                else if (IsBlocked(v))
                    c.kind = CellKind::Furniture;
                else if (v == 2)
                    c.kind = CellKind::Counter;
                else if (v == 100)
                    c.kind = CellKind::Cabinet;
                else if (v >= 101 && v <= 899)
                    c.kind = CellKind::Door;
                else if (v >= 900 && v <= 999)
                    c.kind = CellKind::Lift;
                else
                    c.kind = CellKind::Floor;
            }
        }
        // Blocked cells joined to the border or to the outside are walls; the rest is furniture.
        std::queue<std::pair<int, int>> open;
        // Changing the kind also marks the cell as visited, so a cell enters the queue at most
        // once and the search ends.
        auto seed = [&](int x, int y) {
            Cell& c = cells_[static_cast<size_t>(y) * grid_.width + x];
            if (c.kind == CellKind::Furniture)
                c.kind = CellKind::Wall, open.emplace(x, y);
        };
        for (int y = 0; y < grid_.height; ++y) {
            for (int x = 0; x < grid_.width; ++x) {
                bool edge = x == 0 || y == 0 || x == grid_.width - 1 || y == grid_.height - 1;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    edge = edge || grid_.Get(x + dx, y + dy) < 0;
                if (edge)
                    seed(x, y);
            }
        }
        // The wall spreads through side neighbours, so a blocked cell that touches a wall by its
        // side becomes wall too, and so does a whole row attached to it. A cell that touches just
        // by a corner stays furniture.
        while (!open.empty()) {
            auto [x, y] = open.front();
            open.pop();
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                // The seed lambda indexes the cells directly, so the bounds have to be checked
                // here.
                if (nx >= 0 && ny >= 0 && nx < grid_.width && ny < grid_.height)
                    seed(nx, ny);
            }
        }
        // Furniture clusters share one look.
        int next = 0;
        for (int y = 0; y < grid_.height; ++y) {
            for (int x = 0; x < grid_.width; ++x) {
                Cell& c = cells_[static_cast<size_t>(y) * grid_.width + x];
                // Cells are numbered in reading order of each cluster's first cell. Furniture
                // added near the top of a map therefore shifts the later numbers, and with them
                // the styles those pieces get.
                if (c.kind != CellKind::Furniture || c.cluster >= 0)
                    continue;
                std::queue<std::pair<int, int>> q;
                q.emplace(x, y);
                c.cluster = next;
                while (!q.empty()) {
                    auto [cx, cy] = q.front();
                    q.pop();
                    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                        const int nx = cx + dx, ny = cy + dy;
                        if (nx < 0 || ny < 0 || nx >= grid_.width || ny >= grid_.height)
                            continue;
                        Cell& n = cells_[static_cast<size_t>(ny) * grid_.width + nx];
                        // The number is set when a cell is queued, not when it is taken out, which
                        // keeps it from being queued twice.
                        if (n.kind == CellKind::Furniture && n.cluster < 0)
                            n.cluster = next, q.emplace(nx, ny);
                    }
                }
                ++next;
            }
        }
        // A wall is tall when nothing walkable lies behind it; doors face the floor in front of them.
        for (int y = 0; y < grid_.height; ++y) {
            for (int x = 0; x < grid_.width; ++x) {
                Cell& c = cells_[static_cast<size_t>(y) * grid_.width + x];
                // These three neighbours lie farther from the viewer and would be hidden by a high
                // block; the two in the next line lie in front, at the lower right and lower left.
                const bool behind = IsOpen(x - 1, y) || IsOpen(x, y - 1) || IsOpen(x - 1, y - 1);
                const bool front = IsOpen(x + 1, y) || IsOpen(x, y + 1);
                c.tall = !behind || (c.kind == CellKind::Wall && front && !behind);
                if (c.kind == CellKind::Door || c.kind == CellKind::Lift) {
                    // A door needs open floor in front as well to stand in a high wall. A tall
                    // door therefore has face 1 or 2, never 0.
                    c.tall = !behind && front;
                    // When both front neighbours are open, the lower-left face wins.
                    c.doorFace = IsOpen(x, y + 1) ? 1 : (IsOpen(x + 1, y) ? 2 : 0);
                }
            }
        }
    }
    bool IsOpen(int x, int y) const {
        const CellKind k = At(x, y).kind;
        return k == CellKind::Floor || k == CellKind::Counter || k == CellKind::Cabinet;
    }

    void DropShadow(Image& image) const {
        Image silhouette(image.Width(), image.Height());
        Canvas c(silhouette);
        Path p;
        for (int y = 0; y < grid_.height; ++y)
            for (int x = 0; x < grid_.width; ++x)
                if (IsFloorLike(x, y))
                    p.AddPolygon(Diamond(x, y, -kSlab - 0.25f, 1.04f));
        c.Fill(p, pal::Ink);
        image.Draw(silhouette.ShadowOf(pal::Shadow, static_cast<int>(place_.pixelsPerUnit * 0.45f)), 0,
                   static_cast<int>(place_.pixelsPerUnit * 0.15f), 0.8f);
    }

    void SlabSides(Canvas& c) const {
        for (int y = 0; y < grid_.height; ++y) {
            for (int x = 0; x < grid_.width; ++x) {
                if (!IsFloorLike(x, y))
                    continue;
                const auto d = Diamond(x, y, 0), low = Diamond(x, y, -kSlab);
                // A side is needed just where the neighbour in front is Void; (x, y + 1) lies at
                // the lower left and (x + 1, y) at the lower right. The two far sides face away
                // from the viewer and are left out.
                if (!IsFloorLike(x, y + 1)) {
                    Path p;
                    p.AddPolygon({d[3], d[2], low[2], low[3]});
                    c.Fill(p, Paint::Linear(d[2], theme_.slab, low[2], theme_.slab.Shade(0.7f)));
                }
                if (!IsFloorLike(x + 1, y)) {
                    Path p;
                    p.AddPolygon({d[2], d[1], low[1], low[2]});
                    c.Fill(p, Paint::Linear(d[2], theme_.slab.Shade(0.82f), low[2], theme_.slab.Shade(0.6f)));
                }
            }
        }
    }

    void FloorTile(Canvas& c, int x, int y) const {
        const float line = std::max(1.0f, place_.pixelsPerUnit / 40.0f);
        Path grout;
        // The full diamond is filled with grout first; the tile drawn over it has 0.955 of its
        // size, and the rim left free forms the joints.
        grout.AddPolygon(Diamond(x, y, 0));
        c.Fill(grout, theme_.grout);
        // The checker follows the parity of x + y; the other styles use the second colour for
        // about 35 percent of the tiles.
        const bool alt = theme_.floorStyle == 1 ? (x + y) % 2 == 1 : Rand01(x, y, seed_) < 0.35f;
        // Brightness varies from 0.97 to just under 1.03. Swapping x and y in the hash keeps this
        // from following the choice of colour above.
        const Color base = (alt ? theme_.floorB : theme_.floorA).Shade(0.97f + 0.06f * Rand01(y, x, seed_));
        const auto d = Diamond(x, y, 0, 0.955f);
        Path tile;
        tile.AddPolygon(d);
        // Light comes from the upper left: tiles brighten towards their top corner.
        c.Fill(tile, Paint::Linear(d[0], base.Lighten(0.12f), d[2], base.Shade(0.94f)));
        switch (theme_.floorStyle) {
        case 0: // two plank seams along the x axis
            for (float t : {0.333f, 0.666f}) {
                // Point a lies on the upper-left edge and b at the same fraction of the
                // lower-right edge, so the seam runs parallel to the other two edges and meets the
                // one in the next tile.
                const Vec2 a{d[3].x + (d[0].x - d[3].x) * t, d[3].y + (d[0].y - d[3].y) * t};
                const Vec2 b{d[2].x + (d[1].x - d[2].x) * t, d[2].y + (d[1].y - d[2].y) * t};
                c.Stroke({a, b}, line, theme_.grout, 0.45f);
            }
            break;
        case 2: { // carpet: a woven inner border
            const auto inner = Diamond(x, y, 0, 0.7f);
            c.Stroke({inner[0], inner[1], inner[2], inner[3], inner[0]}, line * 1.5f, pal::Gold, 0.35f);
            break;
        }
        case 4: // grass: a few blades
            for (int k = 0; k < 4; ++k) {
                const Vec2 ctr = Centre(x, y);
                // The offsets reach 0.8 sideways and 0.4 up or down. Since 0.8 / 1.72 + 0.4 is
                // about 0.87, below 1, each blade starts inside its own diamond.
                const Vec2 p =
                    P(ctr.x + (Rand01(x, y, k) - 0.5f) * 1.6f, ctr.y + (Rand01(y, x, k + 5) - 0.5f) * 0.8f);
                c.Stroke({{p.x, p.y}, {p.x + line * 1.5f, p.y - line * 5}}, line * 1.2f, theme_.grout, 0.5f);
            }
            break;
        case 3: // stone: a few pebble flecks
            for (int k = 0; k < 3; ++k) {
                const Vec2 ctr = Centre(x, y);
                // Here the limit is closer: 0.9 / 1.72 + 0.45 is about 0.97, so the centre of a
                // fleck still lies inside the diamond. Larger offsets would need a test against
                // the edges.
                const Vec2 p =
                    P(ctr.x + (Rand01(x, y, k) - 0.5f) * 1.8f, ctr.y + (Rand01(y, x, k + 9) - 0.5f) * 0.9f);
                Path dot;
                dot.AddEllipse(p.x, p.y, line * 2.2f, line * 1.3f);
                c.Fill(dot, theme_.grout, 0.35f);
            }
            break;
        default:
            break;
        }
        // Soft highlight along the two upper edges.
        c.Stroke({d[3], d[0], d[1]}, line, pal::White, 0.25f);
    }

    void WallOcclusion(Canvas& c) const {
        for (int y = 0; y < grid_.height; ++y) {
            for (int x = 0; x < grid_.width; ++x) {
                if (!IsFloorLike(x, y) || !IsWalkable(At(x, y).kind))
                    continue;
                const auto d = Diamond(x, y, 0);
                const Color dark = pal::Ink.WithAlpha(0.28f), clear = pal::Ink.WithAlpha(0.0f);
                // The gradient runs across the whole tile so that neighbours along a wall join up.
                auto shade = [&](int nx, int ny, Vec2 a, Vec2 b, Vec2 far) {
                    const Cell& n = At(nx, ny);
                    // The kind must be tested too, because floor cells also carry a tall flag.
                    // Tall doors and furniture shade the floor just as walls do.
                    if (n.kind == CellKind::Floor || n.kind == CellKind::Void || !n.tall)
                        return;
                    Path p;
                    p.AddPolygon(d);
                    const Vec2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
                    const float len = std::hypot(b.x - a.x, b.y - a.y);
                    // A unit normal of the shared edge, whose direction depends on the order of a
                    // and b. The signed distance to the far corner tells whether it points into
                    // the tile, and it is flipped if not.
                    Vec2 nrm{-(b.y - a.y) / len, (b.x - a.x) / len};
                    float dist = (far.x - mid.x) * nrm.x + (far.y - mid.y) * nrm.y;
                    if (dist < 0)
                        nrm = {-nrm.x, -nrm.y}, dist = -dist;
                    // The shade is gone after 60 percent of the way to the opposite edge. In a
                    // corner with tall cells on both sides the two gradients add up.
                    const Vec2 end{mid.x + nrm.x * dist * 0.6f, mid.y + nrm.y * dist * 0.6f};
                    c.Fill(p, Paint::Linear(mid, dark, end, clear));
                };
                shade(x - 1, y, d[3], d[0], d[1]); // wall at the upper left
                shade(x, y - 1, d[0], d[1], d[3]); // wall at the upper right
            }
        }
    }

    void FurnitureShadows(Image& image) const {
        // The ellipses are collected as a solid shape on a layer of their own, then blurred and
        // tinted once, so that neighbouring cells share one shadow instead of darkening each
        // other.
        Image layer(image.Width(), image.Height());
        Canvas c(layer);
        Path p;
        for (int y = 0; y < grid_.height; ++y) {
            for (int x = 0; x < grid_.width; ++x) {
                const CellKind k = At(x, y).kind;
                if (k == CellKind::Furniture || k == CellKind::Counter || k == CellKind::Cabinet) {
                    const Vec2 ctr = Centre(x, y);
                    // The shift of 0.35 right and 0.25 down puts the shadow on the side away from
                    // the light; world y points up, so down is negative.
                    p.AddEllipse(P(ctr.x + 0.35f, ctr.y - 0.25f).x, P(ctr.x + 0.35f, ctr.y - 0.25f).y,
                                 kHalfW * place_.pixelsPerUnit * 1.05f, place_.pixelsPerUnit * 1.0f);
                }
            }
        }
        c.Fill(p, pal::Ink);
        image.Draw(layer.ShadowOf(pal::Shadow, static_cast<int>(place_.pixelsPerUnit * 0.3f)), 0, 0, 0.75f);
    }

    // A face point: along the face's bottom edge (u 0..1) and up its height (v in world units).
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

    // Maps positions on an upright face to pixels, so that windows, books and doors can be placed
    // without regard to the slant. The upright direction stays vertical on screen; just the bottom
    // edge slants.
    struct Face {
        Vec2 a, b; // bottom edge, picture pixels
        float up;  // pixels per world unit upwards
        Vec2 At(float u, float v) const { return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u - v * up}; }
        std::vector<Vec2> Quad(float u0, float u1, float v0, float v1) const {
            // Goes round from bottom left over bottom right and top right to top left. Callers
            // rely on this when they take q[3] as the top and q[0] as the bottom of a gradient.
            return {At(u0, v0), At(u1, v0), At(u1, v1), At(u0, v1)};
        }
    };

    // The common body of all blocks: two front faces and a top over the full cell, so that
    // neighbouring blocks meet without a gap. The caller chooses the darker tone of the right
    // face.
    void Prism(Canvas& c, int x, int y, float h, const Color& left, const Color& right, const Color& top,
               bool outlineTop = true) const {
        const auto g = Diamond(x, y, 0), t = Diamond(x, y, h);
        const float line = std::max(1.5f, place_.pixelsPerUnit / 28.0f);
        Path lf, rf, tf;
        lf.AddPolygon({g[3], g[2], t[2], t[3]});
        rf.AddPolygon({g[2], g[1], t[1], t[2]});
        tf.AddPolygon(t);
        c.Fill(lf, Paint::Linear(t[3], left, g[2], left.Shade(0.9f)));
        c.Fill(rf, Paint::Linear(t[1], right, g[2], right.Shade(0.88f)));
        c.Fill(tf, top);
        const Color ink = pal::Ink.WithAlpha(0.85f);
        c.Stroke({t[3], t[2], t[1]}, line, ink);
        c.Stroke({t[2], g[2]}, line * 0.8f, ink, 0.8f);
        // Leaving out the two far top edges lets blocks of equal height run together into one
        // surface.
        if (outlineTop)
            c.Stroke({t[3], t[0], t[1]}, line * 0.8f, ink, 0.7f);
    }

    Face LeftFace(int x, int y) const {
        const auto g = Diamond(x, y, 0);
        // Runs from the left corner to the bottom one, and the right face from the bottom corner
        // to the right one, so u grows from left to right on screen for both.
        return {g[3], g[2], place_.pixelsPerUnit};
    }
    Face RightFace(int x, int y) const {
        const auto g = Diamond(x, y, 0);
        return {g[2], g[1], place_.pixelsPerUnit};
    }

    // Floor and Void cells fall to the default and draw nothing here, since their tiles are
    // already painted.
    void Block(Canvas& c, int x, int y) const {
        const Cell& cell = At(x, y);
        switch (cell.kind) {
        case CellKind::Wall:
            Wall(c, x, y, cell.tall);
            break;
        case CellKind::Furniture:
            Furniture(c, x, y, cell.cluster);
            break;
        case CellKind::Counter:
            Counter(c, x, y);
            break;
        case CellKind::Cabinet:
            Cabinet(c, x, y);
            break;
        case CellKind::Door:
        case CellKind::Lift:
            Doorway(c, x, y, cell);
            break;
        default:
            break;
        }
    }

    void Wall(Canvas& c, int x, int y, bool tall) const {
        // Outside, the edge of the map is a low stone wall with no windows or pictures.
        const float h = outdoor_ ? kLowWall : tall ? kTallWall : kLowWall;
        Prism(c, x, y, h, theme_.wallFace, theme_.wallFace.Shade(0.78f), theme_.wallTop);
        // Low walls keep plain faces: the decoration below is laid out for the full height of 2.5
        // and would stick out above a parapet of 0.42.
        if (!tall || outdoor_)
            return;
        const float line = std::max(1.0f, place_.pixelsPerUnit / 40.0f);
        for (int side = 0; side < 2; ++side) {
            // Decoration goes on sides with an open cell in front. The panelling is drawn on both
            // sides regardless, and a nearer block covers it later where needed.
            const bool facesRoom = side == 0 ? IsOpen(x, y + 1) : IsOpen(x + 1, y);
            const Face f = side == 0 ? LeftFace(x, y) : RightFace(x, y);
            const Color face = side == 0 ? theme_.wallFace : theme_.wallFace.Shade(0.78f);
            // Wainscot and skirting.
            Path wain;
            wain.AddPolygon(f.Quad(0, 1, 0, 0.9f));
            c.Fill(wain, face.Shade(0.86f));
            c.Stroke({f.At(0, 0.9f), f.At(1, 0.9f)}, line * 2, theme_.trim, 0.8f);
            Path skirt;
            skirt.AddPolygon(f.Quad(0, 1, 0, 0.14f));
            c.Fill(skirt, pal::InkSoft);
            // Wallpaper stripes above the wainscot.
            for (float u : {0.25f, 0.5f, 0.75f})
                c.Stroke({f.At(u, 1.0f), f.At(u, kTallWall - 0.1f)}, line, theme_.trim, 0.12f);
            // About one open side in three gets a window, and one in four of the rest a picture,
            // roughly a sixth of all. The swapped x and y give the second choice its own hash.
            if (facesRoom && Hash(x, y, seed_ + side) % 3u == 0)
                Window(c, f);
            else if (facesRoom && Hash(y, x, seed_ + side) % 4u == 0)
                Frame(c, f, x + y);
        }
    }

    void Window(Canvas& c, const Face& f) const {
        const float line = std::max(1.5f, place_.pixelsPerUnit / 26.0f);
        Path frame;
        frame.AddPolygon(f.Quad(0.2f, 0.8f, 1.05f, 2.2f));
        c.Fill(frame, pal::Paper);
        Path glass;
        // The glass is set in by 0.06 across and 0.08 up from the frame's edges, which leaves the
        // paper-coloured border. The whole window ends at 2.2, below the wall's top at 2.5.
        const auto q = f.Quad(0.26f, 0.74f, 1.13f, 2.12f);
        glass.AddPolygon(q);
        c.Fill(glass, Paint::Linear(q[3], pal::Sky.Lighten(0.4f), q[0], pal::Sky.Shade(0.85f)));
        c.Stroke({f.At(0.5f, 1.13f), f.At(0.5f, 2.12f)}, line, pal::Paper);
        c.Stroke({f.At(0.26f, 1.62f), f.At(0.74f, 1.62f)}, line, pal::Paper);
        c.Stroke({f.At(0.3f, 1.9f), f.At(0.42f, 2.05f)}, line, pal::White, 0.6f);
        c.Stroke(
            {f.At(0.2f, 1.05f), f.At(0.8f, 1.05f), f.At(0.8f, 2.2f), f.At(0.2f, 2.2f), f.At(0.2f, 1.05f)},
            line * 0.8f, pal::Ink, 0.7f);
    }

    void Frame(Canvas& c, const Face& f, int variant) const {
        const float line = std::max(1.5f, place_.pixelsPerUnit / 30.0f);
        Path frame;
        frame.AddPolygon(f.Quad(0.3f, 0.7f, 1.3f, 2.0f));
        c.Fill(frame, pal::Gold.Shade(0.9f));
        Path art;
        const auto q = f.Quad(0.35f, 0.65f, 1.38f, 1.92f);
        art.AddPolygon(q);
        const Color tones[] = {pal::Mint, pal::Peach, pal::Lilac};
        // variant is x + y of a cell inside the grid and so not negative; a negative value would
        // index before the array.
        c.Fill(art,
               Paint::Linear(q[3], tones[variant % 3].Lighten(0.3f), q[0], tones[variant % 3].Shade(0.85f)));
        Path hill;
        hill.AddPolygon({f.At(0.35f, 1.38f), f.At(0.65f, 1.38f), f.At(0.65f, 1.55f), f.At(0.5f, 1.7f),
                         f.At(0.35f, 1.52f)});
        c.Fill(hill, pal::Leaf, 0.8f);
        c.Stroke({q[0], q[1], q[2], q[3], q[0]}, line * 0.7f, pal::Ink, 0.6f);
    }

    // Indoors the style is hashed from the cluster number, not the cell, so that all cells of one
    // piece agree. The values are 0 shelf, 1 table, 2 crates and 3 planter.
    void Furniture(Canvas& c, int x, int y, int cluster) const {
        // Outside there are no shelves or tables: crates on the street, shrubs on the grass.
        const uint32_t style = outdoor_ ? (grid_.outdoor == "grass" ? 3u : 2u) : Hash(cluster, seed_, 7) % 4u;
        const float line = std::max(1.0f, place_.pixelsPerUnit / 36.0f);
        auto sameCluster = [&](int nx, int ny) {
            return At(nx, ny).kind == CellKind::Furniture && At(nx, ny).cluster == cluster;
        };
        switch (style) {
        case 0: { // bookshelf
            const float h = 1.9f;
            // Where the shelf goes on to the upper left, the far top lines are dropped so that the
            // cells read as one piece.
            Prism(c, x, y, h, pal::WoodDark.Lighten(0.15f), pal::WoodDark, pal::Wood, !sameCluster(x - 1, y));
            for (int side = 0; side < 2; ++side) {
                // A side that touches the next cell of the same cluster gets no books, as that
                // nearer cell is drawn later and covers it.
                if (side == 0 ? sameCluster(x, y + 1) : sameCluster(x + 1, y))
                    continue;
                const Face f = side == 0 ? LeftFace(x, y) : RightFace(x, y);
                for (int shelf = 0; shelf < 3; ++shelf) {
                    // The shelves sit at 0.2, 0.75 and 1.3. The tallest book on the last one ends
                    // below 1.3 + 0.32 + 0.12 = 1.74, which still fits under the height of 1.9.
                    const float v0 = 0.2f + shelf * 0.55f;
                    for (int b = 0; b < 6; ++b) {
                        // The sixth book runs from 0.775 to 0.885, inside the shelf board that
                        // ends at 0.95. More books would need narrower steps.
                        const float u0 = 0.1f + b * 0.135f, u1 = u0 + 0.11f;
                        // Multiplying x by 7 leaves room for the six books, so neighbouring cells
                        // do not repeat each other's heights.
                        const float top = v0 + 0.32f + 0.12f * Rand01(x * 7 + b, y + shelf, side);
                        const Color tones[] = {pal::Coral, pal::Teal, pal::Gold,
                                               pal::Lilac, pal::Blue, pal::Leaf};
                        Path book;
                        book.AddPolygon(f.Quad(u0, u1, v0, top));
                        c.Fill(book,
                               tones[Hash(x + b, y, shelf + side) % 6u].Shade(side == 0 ? 1.0f : 0.85f));
                    }
                    c.Stroke({f.At(0.05f, v0), f.At(0.95f, v0)}, line * 1.6f, pal::Wood.Shade(0.8f));
                }
            }
            break;
        }
        case 1: { // table with a cloth
            Prism(c, x, y, 0.85f, pal::Cream.Shade(0.92f), pal::Cream.Shade(0.8f), pal::Paper, false);
            const auto t = Diamond(x, y, 0.85f, 0.5f);
            Path plate;
            const Vec2 ctr{(t[0].x + t[2].x) / 2, (t[0].y + t[2].y) / 2};
            // Chosen for each cell, so a long table can carry both plates and vases.
            if (Hash(x, y, 3) % 2u == 0) {
                plate.AddEllipse(ctr.x, ctr.y, place_.pixelsPerUnit * 0.45f, place_.pixelsPerUnit * 0.26f);
                c.Fill(plate, pal::White);
                c.Stroke({{ctr.x - 6, ctr.y}, {ctr.x + 6, ctr.y}}, line * 3, pal::Coral, 0.8f);
            } else {
                plate.AddRoundRect(ctr.x - place_.pixelsPerUnit * 0.12f, ctr.y - place_.pixelsPerUnit * 0.5f,
                                   place_.pixelsPerUnit * 0.24f, place_.pixelsPerUnit * 0.5f, 5);
                c.Fill(plate, pal::Sky.Shade(0.9f));
                Path bloom;
                // The bloom spans 0.42 to 0.74 units above the table's centre and so overlaps the
                // top of the vase, which ends at 0.5.
                bloom.AddCircle(ctr.x, ctr.y - place_.pixelsPerUnit * 0.58f, place_.pixelsPerUnit * 0.16f);
                c.Fill(bloom, pal::Coral);
            }
            break;
        }
        case 2: { // crates
            Prism(c, x, y, 1.0f, pal::Wood, pal::Wood.Shade(0.8f), pal::Wood.Lighten(0.25f));
            for (int side = 0; side < 2; ++side) {
                const Face f = side == 0 ? LeftFace(x, y) : RightFace(x, y);
                c.Stroke({f.At(0.1f, 0.1f), f.At(0.9f, 0.9f)}, line * 2, pal::WoodDark, 0.6f);
                c.Stroke({f.At(0.1f, 0.5f), f.At(0.9f, 0.5f)}, line * 1.5f, pal::WoodDark, 0.4f);
            }
            break;
        }
        default: { // planter with a round shrub
            Prism(c, x, y, 0.55f, pal::Brick, pal::Brick.Shade(0.8f), pal::WoodDark.Shade(0.8f));
            const Vec2 ctr = Centre(x, y);
            for (int k = 0; k < 4; ++k) {
                // The first two bushes sit 0.5 to either side at height 0.9, the next two 0.2 to
                // either side at 1.4. The radius falls from 0.62 to 0.38, which gives a rounded
                // crown.
                const Vec2 p = P(ctr.x + (k % 2 == 0 ? -0.5f : 0.5f) * (k < 2 ? 1.0f : 0.4f),
                                 ctr.y + 0.9f + (k < 2 ? 0.0f : 0.5f));
                Path bush;
                bush.AddCircle(p.x, p.y, place_.pixelsPerUnit * (0.62f - 0.08f * k));
                c.Fill(bush, Paint::Linear({p.x, p.y - place_.pixelsPerUnit * 0.6f}, pal::Leaf.Lighten(0.2f),
                                           {p.x, p.y + place_.pixelsPerUnit * 0.6f}, pal::LeafDark));
            }
            break;
        }
        }
    }

    void Counter(Canvas& c, int x, int y) const {
        Prism(c, x, y, 0.95f, pal::Wood, pal::Wood.Shade(0.8f), pal::Cream);
        // Both the cover and its middle line lie on the counter's top, so this height must match
        // the one given to Prism above.
        const auto t = Diamond(x, y, 0.95f, 0.45f);
        Path book;
        book.AddPolygon(t);
        c.Fill(book, pal::Coral);
        const float line = std::max(1.0f, place_.pixelsPerUnit / 36.0f);
        c.Stroke({t[0], t[2]}, line * 1.5f, pal::Paper);
    }

    void Cabinet(Canvas& c, int x, int y) const {
        Prism(c, x, y, 1.55f, pal::Teal.Shade(0.85f), pal::Teal.Shade(0.68f), pal::Mint.Lighten(0.3f));
        for (int side = 0; side < 2; ++side) {
            const Face f = side == 0 ? LeftFace(x, y) : RightFace(x, y);
            Path glass;
            const auto q = f.Quad(0.15f, 0.85f, 0.35f, 1.4f);
            glass.AddPolygon(q);
            c.Fill(glass, Paint::Linear(q[3], pal::Sky.Lighten(0.5f), q[0], pal::Sky), 0.9f);
            Path jar;
            // The jar spans 0.4 to 0.9 in height and has to stay within the glass, which runs from
            // 0.35 to 1.4.
            jar.AddPolygon(f.Quad(0.35f, 0.6f, 0.4f, 0.9f));
            c.Fill(jar, pal::Gold, 0.9f);
        }
    }

    void Doorway(Canvas& c, int x, int y, const Cell& cell) const {
        const bool lift = cell.kind == CellKind::Lift;
        const float line = std::max(1.5f, place_.pixelsPerUnit / 28.0f);
        // A door with open cells behind it, or with none in front, is painted flat on the floor,
        // since a high wall there would hide the room.
        if (!cell.tall || cell.doorFace == 0) {
            // An opening in the floor's edge: a warm doormat with steps down.
            const auto d = Diamond(x, y, 0, 0.8f);
            Path mat;
            mat.AddPolygon(d);
            c.Fill(mat, lift ? pal::Stone.Lighten(0.3f) : pal::Coral.Lighten(0.15f));
            const auto inner = Diamond(x, y, 0, 0.55f);
            c.Stroke({inner[0], inner[1], inner[2], inner[3], inner[0]}, line, pal::Paper, 0.7f);
            return;
        }
        Prism(c, x, y, kTallWall, theme_.wallFace, theme_.wallFace.Shade(0.78f), theme_.wallTop);
        const Face f = cell.doorFace == 1 ? LeftFace(x, y) : RightFace(x, y);
        // The frame, then the opening: a warm glow for doors, brushed steel for the lift.
        Path frame;
        frame.AddPolygon(f.Quad(0.14f, 0.86f, 0, 2.02f));
        c.Fill(frame, lift ? pal::Stone.Shade(0.8f) : pal::WoodDark);
        Path opening;
        std::vector<Vec2> pts = {f.At(0.22f, 0)};
        for (int i = 0; i <= 12; ++i) {
            const float a = static_cast<float>(i) / 12.0f * 3.14159f;
            // The angle runs from 0 to π, so u goes from 0.22 to 0.78. For a door v rises from 1.6
            // to 1.88 in the middle; for a lift it stays at 1.78, which makes the same loop draw a
            // straight top.
            const float u = 0.5f - 0.28f * std::cos(a);
            const float v = (lift ? 1.78f : 1.6f) + (lift ? 0.0f : 0.28f * std::sin(a));
            pts.push_back(f.At(u, v));
        }
        pts.push_back(f.At(0.78f, 0));
        opening.AddPolygon(pts);
        if (lift) {
            c.Fill(opening, Paint::Linear(f.At(0.22f, 1.7f), pal::Stone.Lighten(0.45f), f.At(0.78f, 0.1f),
                                          pal::Stone));
            c.Stroke({f.At(0.5f, 0.02f), f.At(0.5f, 1.76f)}, line, pal::InkSoft);
            Path lamp;
            // The lamp sits in the strip between the lift's opening at 1.78 and the frame's top at
            // 2.02: with its radius of 0.07 it spans 1.85 to 1.99.
            const Vec2 l = f.At(0.5f, 1.92f);
            lamp.AddCircle(l.x, l.y, place_.pixelsPerUnit * 0.07f);
            c.Fill(lamp, pal::Gold);
        } else {
            c.Fill(opening,
                   Paint::Linear(f.At(0.5f, 1.9f), pal::Navy, f.At(0.5f, 0.0f), pal::Gold.Shade(0.9f)));
        }
        // The line starts and ends at the floor and is not closed, so no ink crosses the
        // threshold.
        c.Stroke(pts, line, pal::Ink, 0.8f);
    }

    const TmxGrid& grid_;
    Theme theme_;
    int seed_;
    bool overlay_;
    bool outdoor_;
    MapPlacement place_;
    // Stored row by row like the grid's own cells, with index y × width + x.
    std::vector<Cell> cells_;
};

} // namespace

MapPlacement MapPainter::Place(const TmxGrid& grid) {
    // The leftmost corner belongs to cell (0, height − 1): its centre lies at −1.72 × (height −
    // 1), and half a diamond more gives −1.72 × height. The right side follows from the width in
    // the same way.
    const float minX = -kHalfW * static_cast<float>(grid.height) - kMargin;
    const float maxX = kHalfW * static_cast<float>(grid.width) + kMargin;
    // Cell (0, 0) reaches highest: its top corner is at 1, and a tall wall adds 2.5. With the
    // margin that makes 3.9, whatever the size of the map.
    const float maxY = 1.0f + kTallWall + kMargin;
    // The lowest corner lies at −(width + height − 1), and below it come the slab, the margin and
    // 0.3 for the shadow. A map of 10 × 8 cells ends at −17 − 0.55 − 0.4 − 0.3 = −18.25.
    const float minY = -static_cast<float>(grid.width + grid.height - 1) - kSlab - kMargin - 0.3f;
    MapPlacement p;
    p.pixelsPerUnit = kPixelsPerUnit;
    const float largest = std::max(maxX - minX, maxY - minY) * p.pixelsPerUnit;
    if (largest > kMaxSide)
        p.pixelsPerUnit = std::floor(kPixelsPerUnit * kMaxSide / largest);
    p.width = static_cast<int>(std::ceil((maxX - minX) * p.pixelsPerUnit));
    p.height = static_cast<int>(std::ceil((maxY - minY) * p.pixelsPerUnit));
    // Pixel position of world (0, 0), the centre of cell (0, 0), which P uses as the base for all
    // drawing.
    p.originX = -minX * p.pixelsPerUnit;
    p.originY = maxY * p.pixelsPerUnit;
    return p;
}

Image MapPainter::Paint(const TmxGrid& grid, int theme, bool overlay) {
    return Painter(grid, theme, overlay).Run();
}

// The pivot's y is flipped because picture rows count from the top: for 10 × 8 cells the origin
// lies 3.9 of 22.15 units down, so pivotY is about 0.82. Placements from Place have a positive
// size, which the two divisions need.
std::string MapPainter::PlacementJson(const MapPlacement& p, const std::string& image) {
    return nlohmann::json{{"image", image},
                          {"width", p.width},
                          {"height", p.height},
                          {"pixelsPerUnit", p.pixelsPerUnit},
                          {"originX", p.originX},
                          {"originY", p.originY},
                          // The same point as a sprite pivot: fractions of the picture from its lower left.
                          {"pivotX", p.originX / static_cast<float>(p.width)},
                          {"pivotY", 1.0f - p.originY / static_cast<float>(p.height)},
                          {"note",
                           "originX/originY: pixel of world (0, 0), y down; cell (x, y) centre is at world "
                           "(1.72 (x - y), -(x + y))"}}
        .dump(1);
}

} // namespace artgen
