// Draws the authoring tile set for map files: tile n - 1 shows the number n, so that with the tile set
// as the map's first (gid 1) the painted gids are the cell values. Writes cells.png and cells.tsx.
//
//   vz_tileset <output folder>
#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Values 1 to 999: everything a map file holds (player and object ids are placed by the game).
constexpr int TILE_COUNT = 999;
constexpr int COLUMNS = 10;
constexpr int TILE = 48;
// Rounds up so a partly filled last row still counts: (999 + 9) / 10 = 100 rows, the last one with
// 9 tiles.
constexpr int ROWS = (TILE_COUNT + COLUMNS - 1) / COLUMNS;
// Each glyph pixel becomes a 2 × 2 block, so a digit covers 10 × 14 pixels.
constexpr int SCALE = 2;
constexpr int GLYPH_W = 5;
constexpr int GLYPH_H = 7;
constexpr int BORDER = 2;

// 5 × 7 digits, one row per byte, the leftmost pixel in bit 4.
constexpr std::array<std::array<std::uint8_t, GLYPH_H>, 10> DIGITS = {{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
}};

struct Rgb {
    std::uint8_t r, g, b;
};

// One colour per meaning of the value, so a map reads at a glance.
Rgb Fill(int value) {
    if (value == 1) {
        return {64, 64, 64}; // blocked
    }
    // Tested ahead of the ranges, because 100 would otherwise fall through to the entrance colour
    // and 2 to the other blocked values.
    if (value == 2 || value == 100) {
        return {192, 128, 32}; // walk-up
    }
    if (value < 100) {
        return {96, 104, 112}; // other blocked values
    }
    if (value < 900) {
        return {46, 139, 87}; // entrance
    }
    return {48, 96, 192}; // special entrance
}

// Draws into a surface it does not own: the caller keeps it alive and frees it. Coordinates are
// not clipped, so they must lie inside the surface.
class Canvas {
public:
    explicit Canvas(SDL_Surface* surface) : _surface(surface) {}

    void Put(int x, int y, Rgb c) {
        // pitch is the row length in bytes and may include padding, so rows are stepped by it
        // rather than by width * 4.
        auto* row = static_cast<std::uint8_t*>(_surface->pixels) + y * _surface->pitch;
        const Uint32 pixel = SDL_MapRGBA(_surface->format, c.r, c.g, c.b, 255);
        // Copies exactly 4 bytes, which requires a 32-bit surface such as the one main creates.
        std::memcpy(row + x * 4, &pixel, 4);
    }
    void Rect(int x, int y, int w, int h, Rgb c) {
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) {
                Put(i, j, c);
            }
        }
    }

private:
    SDL_Surface* _surface;
};

void DrawTile(Canvas& canvas, int value) {
    // Value 1 sits in the top left slot and rows fill from left to right. Value 999 has index 998,
    // so column 8 and row 99, at x 384 and y 4752.
    const int x0 = (value - 1) % COLUMNS * TILE;
    const int y0 = (value - 1) / COLUMNS * TILE;
    const Rgb fill = Fill(value);
    const Rgb edge{static_cast<std::uint8_t>(fill.r / 2), static_cast<std::uint8_t>(fill.g / 2),
                   static_cast<std::uint8_t>(fill.b / 2)};
    // The darker colour fills the whole tile first; the smaller rectangle on top leaves it visible
    // as a 2 pixel frame.
    canvas.Rect(x0, y0, TILE, TILE, edge);
    canvas.Rect(x0 + BORDER, y0 + BORDER, TILE - 2 * BORDER, TILE - 2 * BORDER, fill);

    const std::string text = std::to_string(value);
    const int advance = (GLYPH_W + 1) * SCALE;
    // Each digit advances by 12 pixels, 10 for the glyph and 2 for the gap, and the gap after the
    // last digit is taken off. Three digits are 34 wide and start 7 pixels into the tile.
    const int width = static_cast<int>(text.size()) * advance - SCALE;
    const int left = x0 + (TILE - width) / 2;
    const int top = y0 + (TILE - GLYPH_H * SCALE) / 2;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Relies on the value being positive: a minus sign would index outside the table.
        const auto& glyph = DIGITS[static_cast<std::size_t>(text[i] - '0')];
        for (int gy = 0; gy < GLYPH_H; ++gy) {
            for (int gx = 0; gx < GLYPH_W; ++gx) {
                // The mask starts at bit 4 and moves right with gx, matching the leftmost-first
                // layout of DIGITS.
                if (glyph[static_cast<std::size_t>(gy)] & (0x10 >> gx)) {
                    canvas.Rect(left + static_cast<int>(i) * advance + gx * SCALE, top + gy * SCALE, SCALE,
                                SCALE, {255, 255, 255});
                }
            }
        }
    }
}

bool WriteTsx(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary);
    // Sizes come from the constants used for drawing, so they agree with the image. The image is
    // named without a folder, so both files must stay side by side.
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<tileset version=\"1.10\" tiledversion=\"1.10.2\" name=\"cells\" tilewidth=\"" << TILE
        << "\" tileheight=\"" << TILE << "\" tilecount=\"" << TILE_COUNT << "\" columns=\"" << COLUMNS
        << "\">\n"
        << " <image source=\"cells.png\" width=\"" << COLUMNS * TILE << "\" height=\"" << ROWS * TILE
        << "\"/>\n"
        << "</tileset>\n";
    // A failed open leaves the stream in an error state through all the writes, so this one test
    // reports it too.
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, COLUMNS * TILE, ROWS * TILE, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        std::fprintf(stderr, "vz_tileset: %s\n", SDL_GetError());
        return 1;
    }
    // Unused slots at the end stay transparent.
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
    Canvas canvas(surface);
    for (int value = 1; value <= TILE_COUNT; ++value) {
        DrawTile(canvas, value);
    }
    const std::string png = (folder / "cells.png").string();
    // The result is kept so that the surface is freed on success and failure alike.
    const bool saved = IMG_SavePNG(surface, png.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) {
        std::fprintf(stderr, "vz_tileset: cannot write %s: %s\n", png.c_str(), IMG_GetError());
        return 1;
    }
    // Reached only once the image is saved, so a failed image write produces no new tile set file.
    if (!WriteTsx(folder / "cells.tsx")) {
        std::fprintf(stderr, "vz_tileset: cannot write %s\n", (folder / "cells.tsx").string().c_str());
        return 1;
    }
    return 0;
}
