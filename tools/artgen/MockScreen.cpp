/*
 * Composes a still play screen from the map, the figures and the interface pieces. A camera cell
 * is chosen first, and toScreen() then converts world positions to pixels around it for both the
 * map and the figures, so they line up. Pictures are brought to the screen's scale with Scaled()
 * before they are placed. Layers go on from back to front: map, figures with their shadows, then
 * the windows and buttons.
 */
#include "MockScreen.h"

#include "Canvas.h"
#include "Figure.h"
#include "MapPainter.h"
#include "Palette.h"
#include "UiKit.h"

#include <cmath>

namespace artgen {

namespace {

constexpr float kScreenPpu = 36.0f; // 20 world units over 720 pixels

// Rounds to the nearest pixel and keeps at least one pixel per side, so a small factor cannot give
// an empty picture.
Image Scaled(const Image& img, float k) {
    return img.Resized(std::max(1, static_cast<int>(std::lround(img.Width() * k))),
                       std::max(1, static_cast<int>(std::lround(img.Height() * k))));
}

} // namespace

Image DrawMockScreen(const TmxGrid& grid, int theme) {
    Image screen(1280, 720);
    screen.Clear(pal::NavyDeep);
    const float k = kScreenPpu / 64.0f;
    // The camera looks at the player's cell, or the middle of the map.
    int px = grid.width / 2, py = grid.height / 2;
    // If several cells hold 1000, the last one in row order wins.
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x)
            if (grid.Get(x, y) == 1000)
                px = x, py = y;
    // World y points up and screen y down, hence the minus. The camera cell lands on (640, 360),
    // and the next cell in x lies 61.92 pixels right and 36 down.
    const auto toScreen = [&](float wx, float wy) {
        const float cx = 1.72f * static_cast<float>(px - py), cy = -static_cast<float>(px + py);
        return Vec2{640 + (wx - cx) * kScreenPpu, 360 - (wy - cy) * kScreenPpu};
    };
    const MapPlacement place = MapPainter::Place(grid);
    const Image map = Scaled(MapPainter::Paint(grid, theme), k * 64.0f / place.pixelsPerUnit);
    const Vec2 origin = toScreen(0, 0);
    // The placement's origin is a pixel position in the unscaled map picture, so it is scaled like
    // the map before it is subtracted.
    screen.Draw(map, static_cast<int>(origin.x - place.originX * kScreenPpu / place.pixelsPerUnit),
                static_cast<int>(origin.y - place.originY * kScreenPpu / place.pixelsPerUnit));

    FigureLook player;
    player.hair = Color::Hex(0x8a4a3a), player.skin = pal::Skin, player.top = pal::NavyLight;
    player.bottom = pal::NavyLight, player.shoes = pal::WoodDark, player.accent = pal::Coral;
    player.hat = 3, player.outfit = 2;
    FigureLook friendLook = player;
    friendLook.hair = Color::Hex(0x7a4a3a), friendLook.top = pal::Rose, friendLook.outfit = 1,
    friendLook.hat = 5;
    const Image shadow = Scaled(DrawFigureShadow(1.0f), k);
    // Draw back to front: everything on the grid sorted by x + y.
    for (int s = 0; s <= grid.width + grid.height; ++s) {
        for (int x = 0; x < grid.width; ++x) {
            const int y = s - x, v = grid.Get(x, y);
            if (y < 0 || y >= grid.height || v < 1000)
                continue;
            // The extra 0.2 world units put the feet 7.2 pixels below the cell's centre.
            const Vec2 feet = toScreen(1.72f * static_cast<float>(x - y), -static_cast<float>(x + y) - 0.2f);
            screen.Draw(shadow, static_cast<int>(feet.x - shadow.Width() / 2.0f),
                        static_cast<int>(feet.y - shadow.Height() / 2.0f));
            const Image fig = Scaled(DrawFigure(v == 1000 ? player : friendLook, false, Pose::Idle), k);
            const Image shown = v == 1000 ? fig : fig.Mirrored();
            // Lines up the feet row of the scaled figure with the cell, so figure and shadow meet.
            screen.Draw(shown, static_cast<int>(feet.x - shown.Width() / 2.0f),
                        static_cast<int>(feet.y - kFigureFeetY * k));
        }
    }
    // The talk window with its name plate, and the menu button.
    screen.Draw(ui::Panel(1200, 220), 40, 490);
    // Drawn after the panel because it overlaps the panel's top edge, from 450 to 522 against 490.
    screen.Draw(ui::Button(320, 72, false, ui::Tone::Accent), 70, 450);
    screen.Draw(ui::IconButton(112, "menu"), 1150, 18);
    screen.Draw(ui::IconButton(96, "log"), 1150, 390);
    Canvas c(screen);
    for (int line = 0; line < 3; ++line) // where the text goes
        c.Fill(Path().AddRoundRect(100, 560 + line * 44.0f, 700 - line * 160.0f, 14, 7), pal::Paper, 0.25f);
    return screen;
}

} // namespace artgen
