/*
 * Draws the interface pictures (panels, buttons, round icon buttons, flat squares) as images
 * computed from a size and a tone, without source artwork. Panel, Button and IconButton paint back
 * to front on a Canvas bound to the returned Image: shadow first, then the face, then the borders.
 * Borders are made as an outer outline plus a reversed inner one, so the order of Append and Fill
 * matters. Icon paints on a canvas it is given, so IconButton calls it last, on top of its own
 * face. Nothing is shared between calls.
 */
#include "UiKit.h"

#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

namespace artgen::ui {

// The body covers x from 6 to w - 6 and y from 4 to h - 8; the margin left over holds the shadow.
// Paper returns early with its own rim, while the two dark tones share the rest and differ only in
// the upper gradient colour.
Image Panel(int w, int h, Tone tone, float radius) {
    Image img(w, h);
    Canvas c(img);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // Opaque: nothing of what lies below may read through a panel's text.
    // Room for the soft shadow inside the picture keeps the 9-slice border honest.
    Image body(w, h);
    Canvas bc(body);
    bc.Fill(Path().AddRoundRect(6, 4, fw - 12, fh - 12, radius), pal::Ink);
    // The body is painted on a separate image only to derive its shadow; the shadow lands 3 px
    // lower and must be drawn before the face that covers its middle.
    img.Draw(body.ShadowOf(pal::Shadow.WithAlpha(0.45f), 8), 0, 3);
    if (tone == Tone::Paper) {
        c.Fill(Path().AddRoundRect(6, 4, fw - 12, fh - 12, radius),
               Paint::Linear({0, 4}, pal::Paper, {0, fh - 8}, pal::Cream));
        // The inner outline runs the other way, so filling both leaves the middle open and paints
        // a 3 px rim. Its radius is 3 smaller to keep the rim equally wide round the corners.
        Path ring;
        ring.AddRoundRect(6, 4, fw - 12, fh - 12, radius);
        Path inner;
        inner.AddRoundRect(9, 7, fw - 18, fh - 18, radius - 3);
        ring.Append(inner.Reversed());
        c.Fill(ring, pal::WoodDark.WithAlpha(0.8f));
        return img;
    }
    const Color top = tone == Tone::Accent ? pal::NavyLight : pal::Navy;
    c.Fill(Path().AddRoundRect(6, 4, fw - 12, fh - 12, radius),
           Paint::Linear({0, 4}, top, {0, fh - 8}, pal::NavyDeep));
    // Thin light border, and a second hairline inside it for a finished edge.
    for (auto [inset, width, alpha] : {std::tuple{7.0f, 2.0f, 0.9f}, std::tuple{12.0f, 1.0f, 0.35f}}) {
        // With the default radius of 22, the first pass has corner radii 16 and 14 (inset 7, width
        // 2) and the second 11 and 10 (inset 12, width 1). A radius below 12 would make the
        // innermost one negative.
        Path ring;
        ring.AddRoundRect(6 + inset - 1, 4 + inset - 1, fw - 12 - 2 * (inset - 1), fh - 12 - 2 * (inset - 1),
                          radius - inset + 1);
        Path inner;
        inner.AddRoundRect(6 + inset - 1 + width, 4 + inset - 1 + width, fw - 12 - 2 * (inset - 1 + width),
                           fh - 12 - 2 * (inset - 1 + width), radius - inset + 1 - width);
        ring.Append(inner.Reversed());
        c.Fill(ring, pal::Frame, alpha);
    }
    // Corner ornaments: a small gold diamond in each corner, the game's cell shape.
    for (auto [x, y] : {std::pair{20.0f, 18.0f}, {fw - 20, 18.0f}, {20.0f, fh - 22}, {fw - 20, fh - 22}}) {
        // The centres lie 14 px inside the body on both axes, and the tips reach x = 28, so the
        // diamonds stay within kPanelBorder and are not stretched with the edges.
        Path d;
        d.AddPolygon({{x, y - 5}, {x + 8, y}, {x, y + 5}, {x - 8, y}});
        c.Fill(d, pal::Gold, 0.9f);
    }
    return img;
}

Image Button(int w, int h, bool pressed, Tone tone) {
    Image img(w, h);
    Canvas c(img);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float drop = pressed ? 4.0f : 0.0f;
    // A height of 60 gives a radius of 24; from 68 upwards it stays at 28. The rim below uses r -
    // 2, so the height has to be above 16.
    const float r = std::min(fh * 0.5f - 6, 28.0f);
    const Color base = tone == Tone::Paper ? pal::Paper : (tone == Tone::Navy ? pal::NavyLight : pal::Coral);
    // The dark base does not move with the press. The face ends 6 px above its lower edge when
    // released and 2 px above it when pressed, which makes the button look pushed in.
    c.Fill(Path().AddRoundRect(4, 10, fw - 8, fh - 14, r), pal::Ink, 0.55f);
    const Color face = pressed ? base.Shade(0.85f) : base;
    c.Fill(Path().AddRoundRect(4, 4 + drop, fw - 8, fh - 14, r),
           Paint::Linear({0, 4 + drop}, face.Lighten(0.18f), {0, fh - 10 + drop}, face.Shade(0.9f)));
    // The highlight runs between the rounded corners, so the width must exceed 2 * r + 12, which
    // is 68 px at the largest radius.
    c.Stroke({{r + 6, 9 + drop}, {fw - r - 6, 9 + drop}}, 2.5f, pal::White, pressed ? 0.2f : 0.45f);
    Path ring;
    ring.AddRoundRect(4, 4 + drop, fw - 8, fh - 14, r);
    Path inner;
    inner.AddRoundRect(6, 6 + drop, fw - 12, fh - 18, r - 2);
    ring.Append(inner.Reversed());
    c.Fill(ring, tone == Tone::Paper ? pal::WoodDark : pal::Frame, 0.85f);
    return img;
}

Image IconButton(int size, const std::string& icon) {
    Image img(size, size);
    Canvas c(img);
    const float s = static_cast<float>(size), h = s / 2;
    // The radius stops 6 px short of the edge, so this shadow, moved 3 px down, still fits inside
    // the picture.
    c.Fill(Path().AddCircle(h, h + 3, h - 6), pal::Ink, 0.5f);
    c.Fill(Path().AddCircle(h, h, h - 6),
           Paint::Linear({0, 6}, pal::NavyLight.WithAlpha(0.95f), {0, s - 6}, pal::Navy.WithAlpha(0.95f)));
    c.Fill(Path().AddRing(h, h, h - 6, h - 9), pal::Frame, 0.9f);
    Icon(c, icon, h, h, s * 0.42f, pal::Paper);
    return img;
}

// Shapes are scaled from the side s: h is half of it and w the basic stroke width, 13 for s = 100.
// A name that matches no branch draws nothing and reports no error, so a misspelt icon shows up
// only as an empty button.
void Icon(Canvas& c, const std::string& name, float cx, float cy, float s, const Color& color) {
    const float w = s * 0.13f, h = s / 2;
    if (name == "check") {
        c.Stroke({{cx - h, cy}, {cx - h * 0.3f, cy + h * 0.65f}, {cx + h, cy - h * 0.6f}}, w * 1.3f, color);
    } else if (name == "cross" || name == "close") {
        c.Stroke({{cx - h * 0.7f, cy - h * 0.7f}, {cx + h * 0.7f, cy + h * 0.7f}}, w * 1.3f, color);
        c.Stroke({{cx + h * 0.7f, cy - h * 0.7f}, {cx - h * 0.7f, cy + h * 0.7f}}, w * 1.3f, color);
    } else if (name == "menu") {
        for (float dy : {-0.6f, 0.0f, 0.6f})
            c.Stroke({{cx - h, cy + dy * h}, {cx + h, cy + dy * h}}, w, color);
    } else if (name == "log") { // a page with lines
        Path page;
        page.AddRoundRect(cx - h * 0.8f, cy - h, h * 1.6f, h * 2, w);
        c.Fill(page, color);
        // The lines use a fixed navy instead of `color`, since they must stand out from the page
        // filled with it; the keyhole of the lock does the same.
        for (float dy : {-0.5f, -0.1f, 0.3f, 0.7f})
            c.Stroke({{cx - h * 0.5f, cy + dy * h}, {cx + h * 0.5f, cy + dy * h}}, w * 0.6f, pal::Navy);
    } else if (name == "save") { // arrow down into a tray
        c.Stroke({{cx, cy - h}, {cx, cy + h * 0.3f}}, w, color);
        c.Stroke({{cx - h * 0.5f, cy - h * 0.2f}, {cx, cy + h * 0.3f}, {cx + h * 0.5f, cy - h * 0.2f}}, w,
                 color);
        c.Stroke({{cx - h, cy + h * 0.3f}, {cx - h, cy + h}, {cx + h, cy + h}, {cx + h, cy + h * 0.3f}}, w,
                 color);
    } else if (name == "load") { // arrow up out of a tray
        c.Stroke({{cx, cy + h * 0.3f}, {cx, cy - h}}, w, color);
        c.Stroke({{cx - h * 0.5f, cy - h * 0.5f}, {cx, cy - h}, {cx + h * 0.5f, cy - h * 0.5f}}, w, color);
        c.Stroke({{cx - h, cy + h * 0.3f}, {cx - h, cy + h}, {cx + h, cy + h}, {cx + h, cy + h * 0.3f}}, w,
                 color);
    } else if (name == "play") {
        c.Fill(Path().AddPolygon({{cx - h * 0.6f, cy - h}, {cx + h, cy}, {cx - h * 0.6f, cy + h}}), color);
    } else if (name == "stop") {
        c.Fill(Path().AddRoundRect(cx - h * 0.8f, cy - h * 0.8f, h * 1.6f, h * 1.6f, w), color);
    } else if (name == "lock") {
        c.Fill(Path().AddRoundRect(cx - h * 0.8f, cy - h * 0.1f, h * 1.6f, h * 1.1f, w), color);
        std::vector<Vec2> shackle;
        for (int i = 0; i <= 12; ++i) {
            // The angle runs from pi to 2 pi, where the sine is negative and y points up the
            // picture: 13 points lead from the left foot over the top to the right foot, both feet
            // on the upper edge of the body.
            const float a = std::numbers::pi_v<float> * (1.0f + static_cast<float>(i) / 12.0f);
            shackle.push_back({cx + h * 0.5f * std::cos(a), cy - h * 0.1f + h * 0.7f * std::sin(a)});
        }
        c.Stroke(shackle, w, color);
        c.Fill(Path().AddCircle(cx, cy + h * 0.4f, w * 0.8f), pal::Navy);
    } else if (name == "back" || name == "next") {
        // The sign mirrors one chevron: its tip lies at cx - h / 2 for back and at cx + h / 2 for
        // next.
        const float d = name == "back" ? -1.0f : 1.0f;
        c.Stroke(
            {{cx - d * h * 0.4f, cy - h * 0.8f}, {cx + d * h * 0.5f, cy}, {cx - d * h * 0.4f, cy + h * 0.8f}},
            w * 1.2f, color);
    } else if (name == "star") {
        Path star;
        for (int i = 0; i < 10; ++i) {
            // Even corners are the points and odd ones the notches. Subtracting a quarter turn
            // puts corner 0 straight up, and corner 5, a notch, straight down.
            const float r = i % 2 ? h * 0.42f : h;
            const float a =
                static_cast<float>(i) * std::numbers::pi_v<float> / 5 - std::numbers::pi_v<float> / 2;
            if (i == 0)
                star.MoveTo(cx + r * std::cos(a), cy + r * std::sin(a));
            else
                star.LineTo(cx + r * std::cos(a), cy + r * std::sin(a));
        }
        star.Close();
        c.Fill(star, color);
    }
}

Image Solid(int size, const Color& color) {
    Image img(size, size);
    img.Clear(color);
    return img;
}

} // namespace artgen::ui
