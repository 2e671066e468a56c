#pragma once
// How much of a screenshot is more than near-black: a scene whose curtain or camera stayed off reads
// as (almost) nothing, while any lit room or talk window covers a good part of the frame.
#include <SDL_image.h>

#include <filesystem>
#include <memory>

namespace playthrough {

// Share (0 to 1) of the pixels with any colour channel above 48; -1 when the file does not load.
inline double LitShare(const std::filesystem::path& png) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> raw(IMG_Load(png.string().c_str()),
                                                                 &SDL_FreeSurface);
    if (!raw) {
        return -1;
    }
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
        SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
    if (!rgba || rgba->w == 0 || rgba->h == 0) {
        return -1;
    }
    size_t lit = 0;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* p = static_cast<const unsigned char*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x, p += 4) {
            lit += (p[0] > 48 || p[1] > 48 || p[2] > 48) ? 1 : 0;
        }
    }
    return static_cast<double>(lit) / (static_cast<double>(rgba->w) * rgba->h);
}

} // namespace playthrough
