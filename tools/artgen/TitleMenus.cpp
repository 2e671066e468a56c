#include "Catalogue.h"
#include "Glyphs.h"
#include "Palette.h"
#include "UiKit.h"

namespace artgen {

namespace {

using ui::Tone;

Image EpisodeTile() {
    Image img = ui::Panel(300, 180, Tone::Paper, 18);
    Canvas c(img);
    c.Fill(Path().AddRoundRect(22, 20, 86, 40, 14), pal::Coral);
    Glyphs::Draw(c, "EP", 40, 29, 22, 4, pal::Paper);
    c.Stroke({{24, 130}, {276, 130}}, 2, pal::WoodDark, 0.3f);
    return img;
}

Image LockPanel() {
    Image img(300, 180);
    Canvas c(img);
    c.Fill(Path().AddRoundRect(6, 4, 288, 168, 18), pal::NavyDeep.WithAlpha(0.82f));
    c.Fill(Path().AddCircle(150, 88, 60),
           Paint::Radial({150, 88}, 60, pal::NavyLight, pal::NavyLight.WithAlpha(0)));
    c.Fill(Path().AddRoundRect(6, 4, 288, 168, 18).Append(Path().AddRoundRect(9, 7, 282, 162, 15).Reversed()),
           pal::Frame, 0.6f);
    ui::Icon(c, "lock", 150, 88, 64, pal::Frame);
    return img;
}

Image AgeBadge() {
    Image img(120, 140);
    Canvas c(img);
    c.Fill(Path().AddRoundRect(6, 6, 108, 128, 18), pal::Teal);
    c.Fill(
        Path().AddRoundRect(12, 12, 96, 116, 14).Append(Path().AddRoundRect(16, 16, 88, 108, 11).Reversed()),
        pal::Paper);
    const float w = Glyphs::Measure("12+", 30);
    Glyphs::Draw(c, "12+", 60 - w / 2, 55, 30, 6, pal::Paper);
    return img;
}

Image MenuLine() {
    Image img(600, 8);
    Canvas c(img);
    c.Fill(Path().AddRect(0, 2, 600, 4), Paint::Custom([](float x, float) {
               return pal::Frame.WithAlpha(std::clamp(1.0f - std::abs(x - 300.0f) / 300.0f, 0.0f, 1.0f) *
                                           0.9f);
           }));
    return img;
}

Image IconOnButton(int w, int h, const char* icon, Tone tone) {
    Image b = ui::Button(w, h, false, tone);
    Canvas c(b);
    ui::Icon(c, icon, 48, static_cast<float>(h) / 2 - 5, 36, tone == Tone::Paper ? pal::Coral : pal::Paper);
    return b;
}

} // namespace

void AddTitleMenus(Catalogue& cat) {
    const std::vector<FixedPicture> all = {
        {"Title/Button.png", 360, 88, "9-slice 24", "Title menu button (GameMenuButton entries)",
         [] { return ui::Button(360, 88, false, Tone::Navy); }},
        {"Title/ButtonPressed.png", 360, 88, "9-slice 24", "The same, pressed",
         [] { return ui::Button(360, 88, true, Tone::Navy); }},
        {"Title/SideStoryButton.png", 360, 88, "9-slice 24", "Side-story button (SideStoryButton)",
         [] { return IconOnButton(360, 88, "star", Tone::Accent); }},
        {"Title/MenuLine.png", 600, 8, "centre", "Line under the title menu (GameMenuLine, MapUnderLine)",
         MenuLine},
        {"Title/MenuPanel.png", 560, 600, "9-slice 32", "Title menu panel (language, settings questions)",
         [] { return ui::Panel(560, 600); }},
        {"Title/LoadPanel.png", 1040, 640, "9-slice 32", "Title load panel",
         [] { return ui::Panel(1040, 640, Tone::Accent); }},
        {"Title/SideStoryPanel.png", 1200, 680, "9-slice 32", "Side-story panel",
         [] { return ui::Panel(1200, 680); }},
        {"Title/EpisodeTile.png", 300, 180, "9-slice 32", "One episode entry of the side-story panel",
         EpisodeTile},
        {"Title/LockPanel.png", 300, 180, "9-slice 32", "Cover over an entry that is not open (LockPanel)",
         LockPanel},
        {"Title/SoundModePanel.png", 1040, 640, "9-slice 32", "Sound mode (music player) panel",
         [] { return ui::Panel(1040, 640); }},
        {"Title/PlayButton.png", 96, 96, "centre", "Sound mode: play",
         [] { return ui::IconButton(96, "play"); }},
        {"Title/StopButton.png", 96, 96, "centre", "Sound mode: stop",
         [] { return ui::IconButton(96, "stop"); }},
        {"Title/TrackButton.png", 520, 72, "9-slice 24", "Sound mode: one piece in the list",
         [] { return IconOnButton(520, 72, "play", Tone::Paper); }},
        {"Title/EncyclopediaPanel.png", 1040, 640, "9-slice 32", "Encyclopedia panel",
         [] { return ui::Panel(1040, 640, Tone::Paper); }},
        {"Title/ReviewDialog.png", 720, 360, "9-slice 32", "Two-button dialog (ReviewMenu/ReviewPanel)",
         [] { return ui::Panel(720, 360, Tone::Accent); }},
        {"Title/DialogButton.png", 240, 84, "9-slice 24", "Left and right buttons of the two-button dialog",
         [] { return ui::Button(240, 84, false, Tone::Accent); }},
        {"Title/AgeBadge.png", 120, 140, "centre", "Age-rating badge (Cadpa)", AgeBadge},
        {"Title/AgeNotice.png", 800, 480, "9-slice 32", "Age-rating notice (CadpaPanel)",
         [] { return ui::Panel(800, 480, Tone::Paper); }},
        {"Title/CreditsPanel.png", 1000, 640, "9-slice 32", "Credits panel (CreditPanelPref)",
         [] { return ui::Panel(1000, 640); }},
        {"Title/ConfigButton.png", 96, 96, "centre", "Settings button",
         [] { return ui::IconButton(96, "menu"); }},
    };
    cat.AddFixed(all);
}

} // namespace artgen
