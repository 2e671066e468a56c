/*
 * Lists the title screen's pictures in a Catalogue: menu buttons, panels, marks laid over episode
 * entries, and one cover per episode. AddTitleMenus is the way in; simple entries call the ui kit
 * directly, and the rest use the painters before it. Tile, lock cover and next-episode tile share
 * one size and outline, so a change to one has to be carried over to the others. The covers are
 * computed from the episode number alone, with no random source, so a number gives the same scene
 * on each run.
 */
#include "Catalogue.h"
#include "Glyphs.h"
#include "Palette.h"
#include "UiKit.h"

namespace artgen {

namespace {

using ui::Tone;

// The corner radius of 18 is part of a shared outline: LockPanel repeats it by hand to fit over
// this tile.
Image EpisodeTile() {
    Image img = ui::Panel(300, 180, Tone::Paper, 18);
    Canvas c(img);
    c.Fill(Path().AddRoundRect(22, 20, 86, 40, 14), pal::Coral); // under the episode's label
    c.Stroke({{24, 130}, {276, 130}}, 2, pal::WoodDark, 0.3f);
    return img;
}

// The cover over an entry: a soft veil with a "NEW" tag; its child "Image" carries the lock.
Image LockPanel() {
    Image img(300, 180);
    Canvas c(img);
    // These are the numbers ui::Panel uses for its body at 300 by 180: x 6, y 4, width 300 - 12 =
    // 288, height 180 - 12 = 168, with the radius 18 of EpisodeTile. The veil therefore covers the
    // tile's body and leaves its shadow alone.
    c.Fill(Path().AddRoundRect(6, 4, 288, 168, 18), pal::NavyDeep.WithAlpha(0.55f));
    // A border is made by joining an outline with a smaller, reversed one; the opposite direction
    // turns the inner shape into a hole. Without Reversed the whole area would be filled. Here the
    // step from 6 to 9 leaves a rim 3 wide, and the radius shrinks by the same 3 to keep the
    // corners parallel.
    c.Fill(Path().AddRoundRect(6, 4, 288, 168, 18).Append(Path().AddRoundRect(9, 7, 282, 162, 15).Reversed()),
           pal::Frame, 0.6f);
    c.Fill(Path().AddRoundRect(196, 14, 86, 34, 12), pal::Gold);
    const float w = Glyphs::Measure("NEW", 18);
    // x 239 is the middle of the gold tag, 196 + 86 / 2, and y 22 plus half of the height 18 gives
    // 31, the tag's middle line.
    Glyphs::Draw(c, "NEW", 239 - w / 2, 22, 18, 3.6f, pal::Ink);
    return img;
}

Image LockIcon() {
    Image img(120, 120);
    Canvas c(img);
    // The gradient's radius equals the disc's, so the darker end colour is reached right at the
    // rim.
    c.Fill(Path().AddCircle(60, 60, 54),
           Paint::Radial({60, 60}, 54, pal::NavyLight, pal::NavyDeep.WithAlpha(0.9f)));
    ui::Icon(c, "lock", 60, 60, 64, pal::Frame);
    return img;
}

// A small sea scene per episode: the sky's hue walks round the palette, the group sets the time of day.
Image EpisodeCover(int n) {
    // The index is n % 6, so n must not be negative, and adding a hue means changing the 6 as
    // well. Episode 1 gets Lilac, and Sky first comes up at episode 6.
    static const Color skies[] = {pal::Sky, pal::Lilac, pal::Peach, pal::Mint, pal::Rose, pal::Sand};
    const Color sky = skies[n % 6];
    // From episode 19 on the scene is set at night: a dark top, a pale disc and a deeper sea. The
    // lower sky keeps the hue of its episode, so number 20 runs from NavyLight down to Peach (20 %
    // 6 = 2).
    const Color top = n >= 19 ? pal::NavyLight : sky.Lighten(0.35f);
    Image img(264, 112);
    Canvas c(img);
    c.Fill(Path().AddRoundRect(0, 0, 264, 112, 12), Paint::Linear({0, 0}, top, {0, 112}, sky));
    // The remainder keeps the disc's centre between x 40 and 219, so with its radius of 14 it
    // stays inside the 264-wide cover. Episode 1 puts it at 77, episode 5 at 45, since 185 % 180 =
    // 5.
    c.Fill(Path().AddCircle(40.0f + static_cast<float>((n * 37) % 180), 34, 14),
           n >= 19 ? pal::Paper.WithAlpha(0.9f) : pal::Gold.WithAlpha(0.85f));
    Path sea;
    sea.MoveTo(0, 74);
    // 264 is 12 steps of 22, so the last point falls exactly on the right edge. Heights alternate
    // between 74 and 78, and adding n shifts the pattern: at x = 0 an odd episode starts at 78 and
    // an even one at 74.
    for (int x = 0; x <= 264; x += 22) {
        sea.LineTo(static_cast<float>(x), 74.0f + 4.0f * static_cast<float>((x / 22 + n) % 2));
    }
    // Runs down to the bottom corners and back, turning the wave line into a closed area that can
    // be filled.
    sea.LineTo(264, 112).LineTo(0, 112).Close();
    c.Fill(sea, pal::Blue.Mix(pal::NavyDeep, n >= 19 ? 0.5f : 0.15f));
    // The island: a diamond cell with a lighthouse on every third episode.
    const float ix = 150.0f + static_cast<float>((n * 53) % 70);
    // ix lies between 150 and 219, and the diamond reaches 34 to each side, so its right tip ends
    // at 253 at most. It is painted after the sea in order to lie on top of it.
    c.Fill(Path().MoveTo(ix - 34, 76).LineTo(ix, 62).LineTo(ix + 34, 76).LineTo(ix, 90).Close(), pal::Leaf);
    if (n % 3 == 0) {
        // The tower ends at y 70, below the diamond's top edge, so that it stands on the island
        // with no gap. The coral band and the lamp come after it because they cover parts of it.
        c.Fill(Path().AddRect(ix - 5, 40, 10, 30), pal::Paper);
        c.Fill(Path().AddRect(ix - 5, 48, 10, 5), pal::Coral);
        c.Fill(Path().AddCircle(ix, 38, 6), pal::Gold);
    }
    return img;
}

Image PlayedMark() {
    Image img(120, 34);
    Canvas c(img);
    c.Fill(Path().AddRoundRect(2, 2, 116, 30, 10), pal::Teal);
    const float w = Glyphs::Measure("PLAYED", 16);
    Glyphs::Draw(c, "PLAYED", 60 - w / 2, 9, 16, 3.2f, pal::Paper);
    return img;
}

Image NextEpisodeTile() {
    Image img = ui::Panel(300, 180, Tone::Accent, 18);
    Canvas c(img);
    const float w = Glyphs::Measure("NEXT", 24);
    Glyphs::Draw(c, "NEXT", 150 - w / 2, 26, 24, 4.4f, pal::Paper);
    ui::Icon(c, "next", 250, 110, 44, pal::Paper);
    return img;
}

Image FocusFrame() {
    Image img(64, 64);
    Canvas c(img);
    // Only the two rings are painted, gold 4 wide and paper 2 wide directly inside it, so the
    // button shows through the middle. The outer corner ends at 1 + 18 = 19, within the 20 given
    // as the slice border, which keeps the rounding from being stretched.
    c.Fill(Path().AddRoundRect(1, 1, 62, 62, 18).Append(Path().AddRoundRect(5, 5, 54, 54, 14).Reversed()),
           pal::Gold);
    c.Fill(Path().AddRoundRect(5, 5, 54, 54, 14).Append(Path().AddRoundRect(7, 7, 50, 50, 12).Reversed()),
           pal::Paper, 0.7f);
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
    // Alpha depends only on the distance from the middle: 0.9 at x = 300, 0.45 at x = 150 and 0 at
    // both ends. The clamp keeps it from going negative should a sample fall outside the line.
    c.Fill(Path().AddRect(0, 2, 600, 4), Paint::Custom([](float x, float) {
               return pal::Frame.WithAlpha(std::clamp(1.0f - std::abs(x - 300.0f) / 300.0f, 0.0f, 1.0f) *
                                           0.9f);
           }));
    return img;
}

Image IconOnButton(int w, int h, const char* icon, Tone tone) {
    Image b = ui::Button(w, h, false, tone);
    Canvas c(b);
    // The face of an unpressed button runs from y 4 to h - 10, so its middle is above that of the
    // picture; subtracting 5 follows it, giving 39 for a height of 88. The paper tone is light and
    // needs a coral symbol, while the darker tones take a paper-coloured one.
    ui::Icon(c, icon, 48, static_cast<float>(h) / 2 - 5, 36, tone == Tone::Paper ? pal::Coral : pal::Paper);
    return b;
}

} // namespace

void AddTitleMenus(Catalogue& cat) {
    // Each row repeats the size its painter uses, and the fixed-size painters such as LockIcon
    // hold theirs in their own bodies, so a resize has to be made in both places.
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
        {"Title/LockIcon.png", 120, 120, "centre", "Lock over an entry not yet open (LockPanel/Image)",
         LockIcon},
        {"Title/PlayedMark.png", 120, 34, "centre", "Mark of an episode started once (ShouldDestroiedObj)",
         PlayedMark},
        {"Title/NextEpisodeTile.png", 300, 180, "9-slice 32", "Next-episode tile (DLCItemAlpha)",
         NextEpisodeTile},
        {"Title/FocusFrame.png", 64, 64, "9-slice 20", "Keyboard focus around the chosen button", FocusFrame},
        {"Title/CloseButton.png", 80, 80, "centre", "Close button of the title panels",
         [] { return ui::IconButton(80, "close"); }},
        {"Title/PreviousButton.png", 80, 80, "centre", "Encyclopedia: previous page",
         [] { return ui::IconButton(80, "back"); }},
        {"Title/NextButton.png", 80, 80, "centre", "Encyclopedia: next page",
         [] { return ui::IconButton(80, "next"); }},
    };
    cat.AddFixed(all);
    cat.BeginGroup("Title/Covers/EP<n>.png", 264, 112, "stretch", "Cover picture of episode n (1 to 30)");
    // Here n is the episode's number itself, counted from 1, in the path as well as in
    // EpisodeCover. The range is also written out in the group's text.
    for (int n = 1; n <= 30; ++n) {
        cat.Add("Title/Covers/EP" + std::to_string(n) + ".png", 264, 112, [n] { return EpisodeCover(n); });
    }
}

} // namespace artgen
