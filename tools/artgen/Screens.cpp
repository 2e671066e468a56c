/*
 * Paints the full-screen pictures, logos and curtains and lists them for the catalogue. The logos
 * are laid out on a fixed design size and multiplied by a scale s, so one function serves several
 * output sizes, while the splash, title and card pictures use 1280 × 720 pixels directly. Larger
 * pictures are built from smaller ones: Splash() places StudioLogo() or returns EngineLogo(), and
 * TitleBackground() has the map painter draw the grid from TitleTown(). Gradients that depend on
 * position are given as small functions to Paint::Custom.
 */
#include "Catalogue.h"
#include "Glyphs.h"
#include "MapPainter.h"
#include "Palette.h"
#include "UiKit.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace artgen {

namespace {

// The game's own mark: "VIRIZAVO" in heavy rounded strokes over a diamond, the shape of a map cell.
Image GameLogo(int w, int h) {
    Image img(w, h);
    // Lengths are given for a width of 1024; at 512 they halve. The height is not part of the
    // scale, so w and h should keep the ratio of 1024 to 400.
    const float s = static_cast<float>(w) / 1024.0f;
    Image layer(w, h);
    Canvas lc(layer);
    const float cx = w / 2.0f, cy = h / 2.0f;
    // Half-axes of 258 and 150 give the 1.72 ratio of a map cell.
    lc.Fill(
        Path().AddPolygon({{cx, cy - 150 * s}, {cx + 258 * s, cy}, {cx, cy + 150 * s}, {cx - 258 * s, cy}}),
        Paint::Linear({cx, cy - 150 * s}, pal::Teal.Lighten(0.3f), {cx, cy + 150 * s},
                      pal::Blue.Shade(0.8f)));
    const float height = 120 * s;
    const float width = Glyphs::Measure("VIRIZAVO", height);
    const Path letters = Glyphs::Outline("VIRIZAVO", cx - width / 2, cy - height / 2, height, 22 * s);
    // The letters get an image of their own so that the outline is taken from them and not from
    // the diamond behind.
    Image text(w, h);
    Canvas tc(text);
    tc.Fill(letters,
            Paint::Linear({0, cy - height / 2}, pal::Gold.Lighten(0.45f), {0, cy + height / 2}, pal::Coral));
    // A light stroke along the upper edge of the letters reads as a soft bevel.
    tc.SetTransform(Affine::Translate(0, -3 * s));
    tc.Fill(letters, pal::White, 0.18f);
    Image outlined = text.OutlineOf(pal::Ink, 6 * s);
    // The letters go back on top of their outline, and the pair then goes over the diamond.
    outlined.Draw(text, 0, 0);
    layer.Draw(outlined, 0, 0);
    // Sparkles at two corners of the diamond.
    for (auto [x, y, r] :
         {std::tuple{cx + 258 * s, cy, 22 * s}, std::tuple{cx - 180 * s, cy - 110 * s, 14 * s}}) {
        Path star;
        for (int i = 0; i < 8; ++i) {
            // Long and short radii alternate, which gives a four-pointed star with tips to the
            // right, bottom, left and top.
            const float rr = i % 2 ? r * 0.3f : r;
            const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 4;
            if (i == 0)
                star.MoveTo(x + rr * std::cos(a), y + rr * std::sin(a));
            else
                star.LineTo(x + rr * std::cos(a), y + rr * std::sin(a));
        }
        star.Close();
        lc.Fill(star, pal::Paper);
    }
    // The shadow is taken once diamond, letters and sparkles are together in the layer, so they
    // share one shadow. It goes down first, 8 design pixels lower, and the layer covers it.
    img.Draw(layer.ShadowOf(pal::Shadow, static_cast<int>(14 * s)), 0, static_cast<int>(8 * s));
    img.Draw(layer, 0, 0);
    return img;
}

// The studio's mark: a paper lantern and its name.
Image StudioLogo(int size) {
    Image img(size, size);
    Canvas c(img);
    // Lengths are given for a size of 512.
    const float s = static_cast<float>(size) / 512.0f, cx = size / 2.0f;
    c.Fill(Path().AddCircle(cx, 200 * s, 150 * s),
           Paint::Radial({cx, 200 * s}, 150 * s, pal::Gold.WithAlpha(0.55f), pal::Gold.WithAlpha(0)));
    Path lantern;
    lantern.AddRoundRect(cx - 70 * s, 120 * s, 140 * s, 170 * s, 60 * s);
    c.Fill(lantern, Paint::Linear({cx, 120 * s}, pal::Gold.Lighten(0.4f), {cx, 290 * s}, pal::Coral));
    // The ribs are 45 apart and stop at 66 from the middle, just inside the body's half-width of
    // 70.
    for (float y : {160.0f, 205.0f, 250.0f})
        c.Stroke({{cx - 66 * s, y * s}, {cx + 66 * s, y * s}}, 3 * s, pal::Coral.Shade(0.8f), 0.6f);
    // The two caps overlap the body's ends at 120 and 290, so they are drawn after it and hide the
    // joins.
    c.Fill(Path().AddRoundRect(cx - 40 * s, 104 * s, 80 * s, 22 * s, 6 * s), pal::Ink);
    c.Fill(Path().AddRoundRect(cx - 40 * s, 284 * s, 80 * s, 22 * s, 6 * s), pal::Ink);
    c.Stroke({{cx, 70 * s}, {cx, 104 * s}}, 5 * s, pal::Ink);
    const float th = 40 * s;
    // Glyphs are placed from their left edge, so the width is measured first and half of it
    // subtracted to centre the name.
    const float tw = Glyphs::Measure("PELLAMOTH", th);
    Glyphs::Draw(c, "PELLAMOTH", cx - tw / 2, 350 * s, th, 7 * s, pal::Ink);
    const float sw = Glyphs::Measure("STUDIO", th * 0.55f);
    Glyphs::Draw(c, "STUDIO", cx - sw / 2, 410 * s, th * 0.55f, 4 * s, pal::InkSoft);
    return img;
}

// The desktop icon: a lighthouse with its beam on a night-blue tile.
Image AppIcon(int size) {
    Image img(size, size);
    Canvas c(img);
    // Lengths are given for a size of 256.
    const float s = static_cast<float>(size) / 256.0f, cx = size / 2.0f;
    c.Fill(Path().AddRoundRect(8 * s, 8 * s, 240 * s, 240 * s, 48 * s),
           Paint::Linear({cx, 8 * s}, pal::NavyLight, {cx, 248 * s}, pal::NavyDeep));
    // The beams start at the lamp and widen to 80 at the sides. They are drawn before the lamp and
    // tower, which then cover the narrow ends.
    c.Fill(Path().AddPolygon({{cx, 70 * s}, {236 * s, 30 * s}, {236 * s, 110 * s}}),
           pal::Gold.WithAlpha(0.35f));
    c.Fill(Path().AddPolygon({{cx, 70 * s}, {20 * s, 30 * s}, {20 * s, 110 * s}}),
           pal::Gold.WithAlpha(0.35f));
    c.Fill(Path().AddCircle(cx, 70 * s, 34 * s),
           Paint::Radial({cx, 70 * s}, 34 * s, pal::Gold.Lighten(0.5f), pal::Gold.WithAlpha(0)));
    c.Fill(Path().AddRoundRect(cx - 16 * s, 54 * s, 32 * s, 34 * s, 6 * s), pal::Gold.Lighten(0.3f));
    c.Fill(Path().AddPolygon({{cx - 26 * s, 48 * s}, {cx, 30 * s}, {cx + 26 * s, 48 * s}}), pal::Coral);
    c.Fill(
        Path().AddPolygon(
            {{cx - 20 * s, 92 * s}, {cx + 20 * s, 92 * s}, {cx + 36 * s, 214 * s}, {cx - 36 * s, 214 * s}}),
        pal::Cream);
    for (float y : {120.0f, 168.0f}) {
        // Follows the tower's slope, whose half-width grows from 20 to 36 over the 122 from y = 92
        // to 214. The stripe at 120 runs from about 23.7 to 26.6, so its ends lie on the tower's
        // edges. Changing the tower means changing these numbers too.
        const float w0 = 20 + (y - 92) * 16 / 122, w1 = 20 + (y + 22 - 92) * 16 / 122;
        c.Fill(Path().AddPolygon({{cx - w0 * s, y * s},
                                  {cx + w0 * s, y * s},
                                  {cx + w1 * s, (y + 22) * s},
                                  {cx - w1 * s, (y + 22) * s}}),
               pal::Coral);
    }
    c.Fill(Path().AddRoundRect(40 * s, 210 * s, 176 * s, 18 * s, 9 * s), pal::InkSoft);
    return img;
}

// The engine's mark: a three-by-three diamond grid of map cells, one lit, over the engine's name.
Image EngineLogo() {
    Image img(1280, 720);
    Canvas c(img);
    c.Fill(Path().AddRect(0, 0, 1280, 720), Paint::Radial({640, 360}, 800, pal::NavyLight, pal::NavyDeep));
    const float cx = 640, cy = 250, hw = 64, hh = 37; // half a cell, as the maps draw it
    for (int gx = 0; gx < 3; ++gx) {
        for (int gy = 0; gy < 3; ++gy) {
            // Grid steps become diagonal steps: one in gx goes right and down, one in gy left and
            // down. The - 2 in the next line centres the grid, so cell (1, 1) lies at (640, 250)
            // and cell (0, 0) at (640, 176).
            const float x = cx + (static_cast<float>(gx) - static_cast<float>(gy)) * hw;
            const float y = cy + (static_cast<float>(gx + gy) - 2) * hh;
            const std::vector<Vec2> cell{{x, y - hh}, {x + hw, y}, {x, y + hh}, {x - hw, y}};
            const bool lit = gx == 1 && gy == 1;
            c.Fill(Path().AddPolygon(cell), lit ? pal::Gold : pal::Teal.Shade(0.7f), lit ? 1.0f : 0.55f);
            // The first corner is repeated because a stroke follows its points and does not join
            // the end to the start.
            c.Stroke({cell[0], cell[1], cell[2], cell[3], cell[0]}, 3, pal::Paper, 0.7f);
        }
    }
    const float small = Glyphs::Measure("POWERED BY", 26);
    Glyphs::Draw(c, "POWERED BY", 640 - small / 2, 430, 26, 4, pal::Paper.WithAlpha(0.75f));
    const float big = Glyphs::Measure("VIRIZAVO ENGINE", 64);
    Glyphs::Draw(c, "VIRIZAVO ENGINE", 640 - big / 2, 480, 64, 10, pal::Gold.Lighten(0.3f));
    return img;
}

// 1 gives the engine's picture and any other value the studio's.
Image Splash(int which) {
    if (which == 1) {
        return EngineLogo();
    }
    Image img(1280, 720);
    Canvas c(img);
    c.Fill(Path().AddRect(0, 0, 1280, 720),
           Paint::Radial({640, 360}, 800, pal::Paper, pal::Cream.Shade(0.95f)));
    // Centres the 512-pixel logo: (1280 - 512) / 2 = 384 and (720 - 512) / 2 = 104.
    img.Draw(StudioLogo(512), 384, 104);
    return img;
}

// A small town square, drawn by the map painter itself so the title matches the maps.
TmxGrid TitleTown() {
    TmxGrid g;
    g.width = 9;
    g.height = 9;
    // 81 is 9 × 9 and must follow the width and height. Cells are addressed as row × 9 + column.
    g.cells.assign(81, 0);
    for (int i = 0; i < 9; ++i)
        g.cells[static_cast<size_t>(i)] = 1, g.cells[static_cast<size_t>(i) * 9] = 1;
    // These two replace values the loop has just put in the first row and first column, so they
    // must come after it.
    g.cells[4] = 101;
    g.cells[5 * 9] = 102;
    g.cells[3 * 9 + 3] = 1;
    g.cells[3 * 9 + 4] = 1;
    g.cells[6 * 9 + 6] = 1;
    g.cells[2 * 9 + 6] = 2;
    return g;
}

Image TitleBackground() {
    Image img(1280, 720);
    Canvas c(img);
    // Dusk: navy overhead, lilac in the middle, a peach glow at the horizon.
    c.Fill(Path().AddRect(0, 0, 1280, 720), Paint::Custom([](float, float y) {
               // The first half of the blend ends at y = 260 and the second at 520. Below that t
               // keeps growing, so the min holds the colour at peach.
               const float t = y / 520.0f;
               return t < 0.5f ? pal::Navy.Mix(pal::Lilac.Shade(0.8f), t * 2)
                               : pal::Lilac.Shade(0.8f).Mix(pal::Peach, std::min(1.0f, (t - 0.5f) * 2));
           }));
    for (int i = 0; i < 60; ++i) {
        // Scatters the stars by hashing the index instead of using a random generator, so the
        // picture is the same on each run. Unsigned multiplication wraps, which is well defined.
        // The remainders keep x below 1280 and y below 380, above the highest hill crest at about
        // 430.
        const uint32_t h = static_cast<uint32_t>(i + 1) * 0x9e3779b9u;
        const float x = static_cast<float>((h ^ (h >> 13)) % 1280u),
                    y = static_cast<float>(((h >> 7) * 0x85ebca6bu >> 11) % 380u);
        c.Fill(Path().AddCircle(x, y, 1.2f + static_cast<float>(i % 3) * 0.6f), pal::Paper,
               0.35f + 0.2f * static_cast<float>(i % 2));
    }
    // Rolling hills in layers, lighter with distance.
    for (int layer = 0; layer < 3; ++layer) {
        Path hill;
        const float base = 470.0f + layer * 70.0f;
        hill.MoveTo(0, 720).LineTo(0, base);
        // Steps of 40 reach 1280 exactly, so the crest ends at the right edge. The phase of 2 per
        // layer keeps the crests from lining up.
        for (int x = 0; x <= 1280; x += 40)
            hill.LineTo(static_cast<float>(x),
                        base - 40 * std::sin(static_cast<float>(x) * 0.006f + layer * 2.0f) - 20 * layer);
        hill.LineTo(1280, 720).Close();
        const Color tone = pal::Lilac.Mix(pal::LeafDark, static_cast<float>(layer) / 2.0f);
        c.Fill(hill, tone, 0.9f);
    }
    const TmxGrid town = TitleTown();
    const Image square = MapPainter::Paint(town, 2);
    // Multiplies before dividing, so the integer division keeps the picture's proportions to
    // within a pixel.
    const int w = 760, h = square.Height() * w / square.Width();
    img.Draw(square.Resized(w, h), 1280 - w - 40, 720 - h - 30);
    // Drawn last so that it darkens sky, hills and town alike towards the edges.
    c.Fill(Path().AddRect(0, 0, 1280, 720),
           Paint::Radial({640, 360}, 900, pal::Black.WithAlpha(0), pal::Black.WithAlpha(0.35f)));
    return img;
}

Image TitleCardOverlay() {
    Image img(1280, 720);
    Canvas c(img);
    c.Fill(Path().AddRect(0, 220, 1280, 280), Paint::Custom([](float, float y) {
               // t is 1 at the middle line and 0 at the band's edges. The factor 1.6 with the
               // clamp keeps full strength within 52.5 pixels of the middle and fades beyond: y =
               // 255 gives t = 0.25 and an alpha of 0.34.
               const float t = 1.0f - std::abs(y - 360.0f) / 140.0f;
               return pal::NavyDeep.WithAlpha(0.85f * std::clamp(t * 1.6f, 0.0f, 1.0f));
           }));
    for (float y : {250.0f, 470.0f}) {
        c.Fill(Path().AddRect(160, y, 960, 2), Paint::Custom([](float x, float) {
                   // Fades from the centre to nothing at 160 and 1120, the two ends of the line.
                   return pal::Gold.WithAlpha(std::clamp(1.0f - std::abs(x - 640.0f) / 480.0f, 0.0f, 1.0f));
               }));
        // Centred on y + 1, the middle of the 2-pixel line.
        c.Fill(Path().AddPolygon({{640, y - 7}, {652, y + 1}, {640, y + 9}, {628, y + 1}}), pal::Gold);
    }
    return img;
}

// Fades from the left, or from the top when horizontal is false. The colour's own alpha is the
// starting strength, so a colour at 0.8 is at 0.4 halfway along.
Image Fade(int w, int h, const Color& color, bool horizontal) {
    Image img(w, h);
    Canvas c(img);
    c.Fill(Path().AddRect(0, 0, static_cast<float>(w), static_cast<float>(h)),
           Paint::Custom([=](float x, float y) {
               const float t = horizontal ? x / static_cast<float>(w) : y / static_cast<float>(h);
               return color.WithAlpha(color.a * std::clamp(1.0f - t, 0.0f, 1.0f));
           }));
    return img;
}

Image SlideCurtain(const Color& color) {
    // Solid with a feathered leading edge on the right, so a slide reads as a soft wipe.
    Image img(1600, 720);
    Canvas c(img);
    // Full strength up to x = 1280, then down to nothing over the last 320 pixels: x = 1440 gives
    // 0.5. The solid part is thus as wide as the 1280-pixel screen pictures.
    c.Fill(Path().AddRect(0, 0, 1600, 720), Paint::Custom([=](float x, float) {
               return color.WithAlpha(std::clamp((1600.0f - x) / 320.0f, 0.0f, 1.0f));
           }));
    return img;
}

} // namespace

void AddScreens(Catalogue& cat) {
    // Functions without parameters are listed directly, and the others are wrapped in a lambda
    // that fixes their arguments. Where a size is also an argument, as for the logos and Fade(),
    // it must match the size given in the same entry.
    const std::vector<FixedPicture> all = {
        {"UI/Curtain/Black.png", 64, 64, "stretch", "Full-screen curtain of the fades (stagingObj), black",
         [] { return ui::Solid(64, pal::Black); }},
        {"UI/Curtain/White.png", 64, 64, "stretch", "White curtain",
         [] { return ui::Solid(64, pal::White); }},
        {"UI/Curtain/Half.png", 64, 64, "stretch", "Half curtain (FadeOut_Half, mHalf): black at 50 %",
         [] { return ui::Solid(64, pal::Black.WithAlpha(0.5f)); }},
        {"UI/Curtain/SlideBlack.png", 1600, 720, "left edge", "Slide curtain, black, feathered right edge",
         [] { return SlideCurtain(pal::Black); }},
        {"UI/Curtain/SlideWhite.png", 1600, 720, "left edge", "Slide curtain, white",
         [] { return SlideCurtain(pal::White); }},
        {"UI/TitleCard/Overlay.png", 1280, 720, "stretch", "Chapter title-card overlay (titleCallOverlay)",
         TitleCardOverlay},
        {"UI/TitleCard/ChapterLine.png", 640, 12, "left centre",
         "Underline of the chapter caption (startChapter/LineImage)",
         [] { return Fade(640, 12, pal::Gold, true); }},
        {"UI/DateCaption.png", 520, 90, "left centre", "Background of the date caption (dateText)",
         [] { return Fade(520, 90, pal::NavyDeep.WithAlpha(0.8f), true); }},
        {"Splash/Splash0.png", 1280, 720, "centre", "First splash picture: the studio",
         [] { return Splash(0); }},
        {"Splash/Splash1.png", 1280, 720, "centre", "Second splash picture: the engine",
         [] { return Splash(1); }},
        {"Logo/Virizavo.png", 1024, 400, "centre",
         "The game's logo (LogoImage, LogoImageSprite and its CH picture)",
         [] { return GameLogo(1024, 400); }},
        {"Logo/VirizavoMini.png", 512, 200, "centre", "Small logo for the chapter break (LogoImage_mini)",
         [] { return GameLogo(512, 200); }},
        {"Logo/Studio.png", 512, 512, "centre", "Studio logo", [] { return StudioLogo(512); }},
        {"Logo/AppIcon.png", 256, 256, "centre", "The program's desktop icon", [] { return AppIcon(256); }},
        {"Title/Background.png", 1280, 720, "stretch (cover)", "Title background (BackImageCanvas)",
         TitleBackground},
    };
    cat.AddFixed(all);
}

} // namespace artgen
