/*
 * Draws the small interface pieces for the play-time dialogs and lists them as fixed pictures.
 * Pill(), Field(), Spinner() and Notice() draw shapes of their own, while the other entries call
 * the shared ui helpers directly. AddPlayTimeKit() pairs a path, size, anchor note and description
 * with a callable that draws the picture, then hands the table to the catalogue in one call.
 */
#include "Catalogue.h"
#include "Palette.h"
#include "UiKit.h"

namespace artgen {

namespace {

using ui::Tone;

// A dark translucent pill for toasts and the countdown label.
Image Pill(int w, int h) {
    Image img(w, h);
    Canvas c(img);
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    // The radius is exactly half of the shape's height, so the ends are half circles: at h = 64
    // the pill is 60 high with a radius of 30.
    c.Fill(Path().AddRoundRect(2, 2, fw - 4, fh - 4, fh / 2 - 2), pal::NavyDeep.WithAlpha(0.86f));
    // A 2-pixel rim made of the pill's outline and a smaller copy. AddRoundRect() gives both the
    // same direction, so the copy must be reversed to cut the middle out.
    c.Fill(Path()
               .AddRoundRect(2, 2, fw - 4, fh - 4, fh / 2 - 2)
               .Append(Path().AddRoundRect(4, 4, fw - 8, fh - 8, fh / 2 - 4).Reversed()),
           pal::Frame, 0.5f);
    return img;
}

// A text field: white inset with a soft border.
Image Field(int w, int h) {
    Image img(w, h);
    Canvas c(img);
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    c.Fill(Path().AddRoundRect(1, 1, fw - 2, fh - 2, 10), pal::WoodDark.WithAlpha(0.55f));
    // Leaves 2 pixels of the brown shape showing as the border. The radius shrinks by the same 2,
    // which keeps the border even round the corners.
    c.Fill(Path().AddRoundRect(3, 3, fw - 6, fh - 6, 8), Color::Hex(0xffffff));
    return img;
}

// The busy indicator: a ring with a bright head.
Image Spinner(int size) {
    Image img(size, size);
    Canvas c(img);
    const float r = static_cast<float>(size) / 2;
    c.Fill(Path().AddRing(r, r, r - 4, r - 14), pal::Frame.WithAlpha(0.35f));
    // The dots sit on the ring's middle line, r - 9 from the centre. At size 96 that is 39,
    // between the edges at 34 and 44. They start at the top and get smaller and fainter towards
    // the right, with 0.7 standing in for the cosine of 45 degrees.
    c.Fill(Path().AddCircle(r, 9, 8), pal::Gold);
    c.Fill(Path().AddCircle(r + (r - 9) * 0.7f, r - (r - 9) * 0.7f, 6), pal::Gold.WithAlpha(0.7f));
    c.Fill(Path().AddCircle(2 * r - 9, r, 5), pal::Gold.WithAlpha(0.45f));
    return img;
}

// The countdown notice: a paper band with a coral stripe at its left.
Image Notice(int w, int h) {
    Image img = ui::Panel(w, h, Tone::Paper, 18);
    Canvas c(img);
    // Keeps 14 pixels clear at the left, top and bottom, so the stripe follows the height: 82
    // pixels at h = 110.
    c.Fill(Path().AddRoundRect(14, 14, 10, static_cast<float>(h) - 28, 5), pal::Coral);
    return img;
}

} // namespace

void AddPlayTimeKit(Catalogue& cat) {
    // The size appears twice in an entry, once for the catalogue and once in the drawing call.
    // Change both together.
    const std::vector<FixedPicture> all = {
        {"PTK/Panel.png", 820, 480, "9-slice 32", "Play-time kit: limit, registration and alert dialogs",
         [] { return ui::Panel(820, 480, Tone::Paper); }},
        {"PTK/Button.png", 260, 72, "9-slice 24", "Play-time kit: confirm and submit buttons",
         [] { return ui::Button(260, 72, false, Tone::Accent); }},
        {"PTK/ButtonQuit.png", 260, 72, "9-slice 24", "Play-time kit: quit and cancel buttons",
         [] { return ui::Button(260, 72, false, Tone::Navy); }},
        {"PTK/Field.png", 560, 60, "9-slice 12", "Play-time kit: name and ID number fields",
         [] { return Field(560, 60); }},
        {"PTK/Toast.png", 720, 64, "9-slice 24", "Play-time kit: toasts and the countdown label",
         [] { return Pill(720, 64); }},
        {"PTK/Notice.png", 900, 110, "9-slice 24", "Play-time kit: countdown notice",
         [] { return Notice(900, 110); }},
        {"PTK/Close.png", 64, 64, "centre", "Play-time kit: close button",
         [] { return ui::IconButton(64, "close"); }},
        {"PTK/Back.png", 64, 64, "centre", "Play-time kit: back button",
         [] { return ui::IconButton(64, "back"); }},
        {"PTK/Spinner.png", 96, 96, "centre", "Play-time kit: busy indicator", [] { return Spinner(96); }},
    };
    cat.AddFixed(all);
}

} // namespace artgen
