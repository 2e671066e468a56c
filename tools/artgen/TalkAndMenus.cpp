#include "Catalogue.h"
#include "Glyphs.h"
#include "Palette.h"
#include "UiKit.h"

namespace artgen {

namespace {

using ui::Tone;

// An entry of the slide-in menu: its symbol on the left, the label is the scene's text.
Image MenuEntry(Tone tone, const char* icon, const Color& color) {
    Image b = ui::Button(300, 68, false, tone);
    Canvas c(b);
    // The button's face runs from y 4 to 58 at this height, so y 30 is about its middle. The
    // symbol covers x 32 to 64 and leaves the rest of the entry free.
    ui::Icon(c, icon, 48, 30, 32, color);
    return b;
}

// A panel with a label-free header band, for the save and load panels.
Image HeaderPanel(int w, int h, const std::string& icon, const Color& accent) {
    // The band spans y 30 to 94, so the icon at y 62 sits on its middle line. The rule at y 110
    // closes the header, and content placed on the panel should start below it. Band and rule
    // follow the width; their heights are fixed.
    Image img = ui::Panel(w, h, Tone::Navy, 26);
    Canvas c(img);
    c.Fill(Path().AddRoundRect(40, 30, static_cast<float>(w) - 80, 64, 20), accent, 0.85f);
    c.Stroke({{60, 110}, {static_cast<float>(w) - 60, 110}}, 2, pal::Frame, 0.5f);
    ui::Icon(c, icon, 80, 62, 40, pal::Paper);
    return img;
}

// Takes a zero-based slot but shows the number people count from one: slot 0 reads "1" and slot 7,
// the automatic one, reads "8". Index 7 is tested twice, for the medallion's colour and for the
// mark on the right, so both tests must change together.
Image SlotButton(int slot) {
    Image img = ui::Button(380, 104, false, Tone::Paper);
    Canvas c(img);
    // The slot number in a medallion; the automatic slot carries a circular-arrow mark instead of a star.
    c.Fill(Path().AddCircle(50, 52, 30), slot == 7 ? pal::Teal : pal::Coral);
    c.Fill(Path().AddRing(50, 52, 30, 26), pal::Paper, 0.8f);
    const std::string digit = std::to_string(slot + 1);
    // Half the measured width is taken off the medallion's centre x, which centres any digit
    // whatever its shape. The y of 39 plus half of the height 26 gives 52, the centre of the
    // circle.
    Glyphs::Draw(c, digit, 50 - Glyphs::Measure(digit, 26) / 2, 39, 26, 5, pal::Paper);
    if (slot == 7)
        ui::Icon(c, "load", 346, 52, 26, pal::Teal);
    else
        ui::Icon(c, "star", 346, 52, 22, pal::Gold);
    // Under the date, clear of both the caption and the date.
    c.Stroke({{96, 90}, {316, 90}}, 2, pal::WoodDark, 0.25f);
    return img;
}

// The label is measured because "B1" is wider than a single digit; starting at 60 minus half the
// width keeps either one centred on the 120-wide button.
Image FloorButton(const std::string& label) {
    Image img = ui::Button(120, 88, false, Tone::Navy);
    Canvas c(img);
    const float w = Glyphs::Measure(label, 32);
    Glyphs::Draw(c, label, 60 - w / 2, 24, 32, 5, pal::Paper);
    return img;
}

// A talk box: the usual panel laid over a solid body, so that no floor line of the map shows through
// the text behind it.
Image TalkPanel(int w, int h) {
    Image img(w, h);
    Canvas c(img);
    // The solid body must go down first, since the navy fill of ui::Panel is slightly see-through
    // (alpha 0.9 to 0.88). It lies 2 inside the panel's body on each side, for example x 8 against
    // 6, so its straight edges do not stick out from under the frame.
    c.Fill(Path().AddRoundRect(8, 6, static_cast<float>(w) - 16, static_cast<float>(h) - 16, 20),
           pal::NavyDeep);
    img.Draw(ui::Panel(w, h), 0, 0);
    return img;
}

// A rectangle filled with a linear fade between two points given as fractions of its size.
Image Fade(int w, int h, Vec2 from, const Color& a, Vec2 to, const Color& b) {
    Image img(w, h);
    Canvas c(img);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    c.Fill(Path().AddRect(0, 0, fw, fh),
           Paint::Linear({from.x * fw, from.y * fh}, a, {to.x * fw, to.y * fh}, b));
    return img;
}

// Behind the map's title: dark under the words, fading out to the right, so that a title reads over a
// cream wall as over a dark floor.
Image MapTitleBand(int w, int h) {
    return Fade(w, h, {0.75f, 0}, pal::NavyDeep.WithAlpha(0.72f), {1, 0}, pal::NavyDeep.WithAlpha(0));
}

// Over the lower edge of a scrolled list on a navy panel: the lines that go on below fade into the panel
// instead of being cut by its frame.
Image ScrollFade(int w, int h) {
    return Fade(w, h, {0, 0}, pal::NavyDeep.WithAlpha(0), {0, 1}, pal::NavyDeep);
}

Image NextPageArrow() {
    Image img(48, 36);
    Canvas c(img);
    c.Fill(Path().AddPolygon({{6, 6}, {42, 6}, {24, 30}}), pal::Gold);
    // Stroke draws an open line through its points, so the first point is repeated at the end;
    // without it the left edge from (24, 30) to (6, 6) would have no outline.
    c.Stroke({{6, 6}, {42, 6}, {24, 30}, {6, 6}}, 2.5f, pal::Ink, 0.6f);
    return img;
}

Image Monologue() {
    // Words of the mind: no box, a soft dark veil that fades out at the edges.
    Image img(1280, 720);
    Canvas c(img);
    // Alpha falls from 0.8 in the centre towards 0.35 at radius 760. A corner is about 734 away
    // from the centre, so the whole screen lies inside the gradient and even the corners keep some
    // of the veil.
    c.Fill(Path().AddRect(0, 0, 1280, 720),
           Paint::Radial({640, 360}, 760, pal::NavyDeep.WithAlpha(0.8f), pal::NavyDeep.WithAlpha(0.35f)));
    // The two lines lie 210 above and below the middle at y 360 and are centred on x 640, marking
    // off the space for the words.
    for (float y : {150.0f, 570.0f})
        c.Stroke({{340, y}, {940, y}}, 2, pal::Frame, 0.45f);
    return img;
}

} // namespace

void AddTalkAndMenus(Catalogue& cat) {
    const std::vector<FixedPicture> talk = {
        {"UI/Talk/BigPanel.png", 1200, 300, "9-slice 32", "Talk window, panel type 0 (bigPanel)",
         [] { return TalkPanel(1200, 300); }},
        {"UI/Talk/NormalPanel.png", 1200, 220, "9-slice 32", "Talk window, panel type 1 (normalPanel)",
         [] { return TalkPanel(1200, 220); }},
        {"UI/Talk/SmallPanel.png", 900, 160, "9-slice 32", "Talk window, panel type 2 (smallPanel)",
         [] { return TalkPanel(900, 160); }},
        {"UI/Talk/MonologuePanel.png", 1280, 720, "stretch to the screen",
         "Panel type 3 (monologuePanel): a veil, no frame", Monologue},
        {"UI/Talk/SubPanel.png", 900, 200, "9-slice 32", "Panel type 4 (subPanel): a paper card",
         [] { return ui::Panel(900, 200, Tone::Paper); }},
        {"UI/Talk/NamePanel.png", 320, 72, "9-slice 24", "Speaker name plate (namePanel)",
         [] { return ui::Button(320, 72, false, Tone::Accent); }},
        {"UI/Talk/SubNamePanel.png", 280, 64, "9-slice 24", "Name plate of the sub panel (subNamePanel)",
         [] { return ui::Button(280, 64, false, Tone::Paper); }},
        {"UI/Talk/ChoiceButton.png", 640, 64, "9-slice 24",
         "One answer of a choice (ChoicePanel/Answer0 to 3)",
         [] { return ui::Button(640, 64, false, Tone::Navy); }},
        {"UI/Common/ScrollFade.png", 64, 96, "stretch",
         "Fade over the lower edge of the credits list (Viewport/Fade)", [] { return ScrollFade(64, 96); }},
        {"UI/Map/TitleBand.png", 480, 64, "stretch",
         "Band behind the map title (MapTitleCanvas/MapTitleBand)", [] { return MapTitleBand(480, 64); }},
        {"UI/Talk/NextPage.png", 48, 36, "centre", "Blinking arrow when a page is complete", NextPageArrow},
        {"UI/Talk/BacklogButton.png", 96, 96, "centre", "ViewBackLogButton",
         [] { return ui::IconButton(96, "log"); }},
        {"UI/Backlog/Background.png", 1280, 720, "9-slice 32", "Backlog canvas",
         [] { return ui::Panel(1280, 720); }},
        {"UI/Backlog/Element.png", 1100, 120, "9-slice 24", "One backlog line (BackLogElementPref)",
         [] { return ui::Button(1100, 120, false, Tone::Navy); }},
        {"UI/Common/CloseButton.png", 96, 96, "centre", "Close button of the backlog, panels and credits",
         [] { return ui::IconButton(96, "close"); }},
        {"UI/Common/BackButton.png", 96, 96, "centre", "Back button",
         [] { return ui::IconButton(96, "back"); }},
        {"UI/Common/Backdrop.png", 64, 64, "stretch",
         "Dimming backdrop behind open panels (BackColorImage_*)",
         [] { return ui::Solid(64, pal::NavyDeep.WithAlpha(0.55f)); }},
        {"UI/Menu/MenuButton.png", 112, 112, "centre", "In-game menu button",
         [] { return ui::IconButton(112, "menu"); }},
        {"UI/Menu/SlidePanel.png", 420, 720, "9-slice 32", "The slide-in menu panel (UIOpenPanel)",
         [] { return ui::Panel(420, 720, Tone::Accent); }},
        {"UI/Menu/SaveButton.png", 300, 68, "9-slice 24", "Menu entry: save",
         [] { return MenuEntry(Tone::Accent, "save", pal::Paper); }},
        {"UI/Menu/LoadButton.png", 300, 68, "9-slice 24", "Menu entry: load",
         [] { return MenuEntry(Tone::Navy, "load", pal::Paper); }},
        {"UI/Menu/TitleButton.png", 300, 68, "9-slice 24", "Menu entry: back to the title",
         [] { return MenuEntry(Tone::Paper, "back", pal::Coral); }},
        {"UI/Menu/SmallButton.png", 144, 52, "9-slice 20", "Small menu entry without icon (settings, keys)",
         [] { return ui::Button(144, 52, false, Tone::Navy); }},
        {"UI/Menu/SavePanel.png", 1040, 640, "9-slice 32 (header inside)", "Save panel with its coral header",
         [] { return HeaderPanel(1040, 640, "save", pal::Coral); }},
        {"UI/Menu/LoadPanel.png", 1040, 640, "9-slice 32 (header inside)", "Load panel with its teal header",
         [] { return HeaderPanel(1040, 640, "load", pal::Teal); }},
        {"UI/Menu/CheckPanel.png", 720, 340, "9-slice 32", "Check dialog (CheckPanel)",
         [] { return ui::Panel(720, 340, Tone::Accent); }},
        {"UI/Menu/OkButton.png", 220, 84, "9-slice 24", "Check dialog OK",
         [] {
             Image b = ui::Button(220, 84, false);
             Canvas c(b);
             ui::Icon(c, "check", 110, 38, 40, pal::Paper);
             return b;
         }},
        {"UI/Menu/CancelButton.png", 220, 84, "9-slice 24", "Check dialog cancel",
         [] {
             Image b = ui::Button(220, 84, false, Tone::Navy);
             Canvas c(b);
             ui::Icon(c, "cross", 110, 38, 36, pal::Paper);
             return b;
         }},
        {"UI/Menu/FloorPanel.png", 360, 600, "9-slice 32", "Floor selection panel (SelectFloorPanel)",
         [] { return ui::Panel(360, 600, Tone::Accent); }},
    };
    cat.AddFixed(talk);
    cat.BeginGroup("UI/Menu/Slot_<n>.png", 380, 104, "9-slice 24",
                   "Save/load slot buttons n = 1-8 (slot 8 = index 7, the automatic save, in teal)");
    for (int s = 0; s < 8; ++s)
        cat.Add("UI/Menu/Slot_" + std::to_string(s + 1) + ".png", 380, 104, [s] { return SlotButton(s); });
    cat.BeginGroup("UI/Menu/Floor_<f>.png", 120, 88, "9-slice 24", "Floor buttons f = 1, 2, 3, 4, 5, 6, B1");
    for (const char* f : {"1", "2", "3", "4", "5", "6", "B1"})
        cat.Add(std::string("UI/Menu/Floor_") + f + ".png", 120, 88, [f] { return FloorButton(f); });
}

} // namespace artgen
