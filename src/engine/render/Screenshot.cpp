/*
 * Reads a renderer's pixels, enlarges them by a whole factor and stores them as a PNG.
 * SaveScreenshot chains the steps, and SavePng can also be used alone on an image already in
 * memory. An empty image passes through the scaling unharmed and is refused by SavePng. Failures
 * are logged and come back as false.
 */
#include "engine/render/Screenshot.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <system_error>

namespace vz {

PixelImage ScaleImage(const PixelImage& image, int scale) {
    if (scale <= 1) {
        return image;
    }
    PixelImage out;
    out.width = image.width * scale;
    out.height = image.height * scale;
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    const size_t outPitch = static_cast<size_t>(out.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        // Only the top output row of each block is built pixel by pixel; the rows below are copies
        // of it. At scale 3, source row 2 builds row 6 and copies it to 7 and 8, while source
        // pixel 1 fills columns 3 to 5.
        uint8_t* row = &out.rgba[static_cast<size_t>(y * scale) * outPitch];
        const uint8_t* src = &image.rgba[static_cast<size_t>(y) * static_cast<size_t>(image.width) * 4];
        for (int x = 0; x < image.width; ++x) {
            for (int k = 0; k < scale; ++k) {
                std::memcpy(row + (static_cast<size_t>(x * scale + k)) * 4, src + static_cast<size_t>(x) * 4,
                            4);
            }
        }
        for (int k = 1; k < scale; ++k) {
            std::memcpy(row + static_cast<size_t>(k) * outPitch, row, outPitch);
        }
    }
    return out;
}

namespace {

// The picture, then the folder entry of its rename, reach the disk before the write counts as done.
bool FlushToDisk(const std::filesystem::path& path, int flags) {
    // O_CLOEXEC keeps the descriptor from leaking into programs the process starts.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

bool SavePng(const PixelImage& image, const std::filesystem::path& file) {
    if (image.width <= 0 || image.height <= 0) {
        Log::Error("Screenshot '{}': no pixels to write", file.generic_string());
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) {
        // An error is not acted on here: if the folder is missing the save below fails, and ec
        // still holds the reason for the log.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    // The surface borrows the image's pixels without copying, so the image must outlive it, and
    // freeing the surface leaves them alone.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height,
                                           32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("Screenshot '{}': {}", file.generic_string(), SDL_GetError());
        return false;
    }
    // Write beside the target and rename, so a reader never sees half a file.
    std::filesystem::path partial = file;
    partial += ".part";
    bool ok = IMG_SavePNG(surface, partial.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (ok) {
        // The contents are flushed before the rename, so that after a crash the final name does
        // not point at data that never reached the disk.
        ok = FlushToDisk(partial, O_RDONLY);
    }
    if (ok) {
        std::filesystem::rename(partial, file, ec);
        ok = !ec;
        if (ok) {
            // A bare file name has no parent path, so the current folder is flushed instead.
            FlushToDisk(file.has_parent_path() ? file.parent_path() : ".", O_RDONLY | O_DIRECTORY);
        }
    }
    if (!ok) {
        Log::Error("Screenshot '{}' could not be written: {}", file.generic_string(),
                   ec ? ec.message() : std::string(IMG_GetError()));
        // Clears away the partial file; ec can be reused because its message has already been
        // logged.
        std::filesystem::remove(partial, ec);
    }
    return ok;
}

bool SaveScreenshot(Renderer& renderer, const std::filesystem::path& file, int scale) {
    return SavePng(ScaleImage(renderer.ReadPixels(), scale < 1 ? 1 : scale), file);
}

} // namespace vz
