/*
 * Holds the part of drawing that is the same for every backend: a picture cache with a byte
 * budget, stretched panels and nested clipping. Loading goes through the backend's
 * LoadTextureFile, panels end in its DrawSprite calls, and clip changes reach it through
 * ApplyClipRect. The cache shares ownership of its pictures with whoever draws them, and that
 * count decides what may be released.
 */
#include "engine/render/Renderer.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Memory.h"

#include <algorithm>

namespace vz {

std::shared_ptr<Texture> Renderer::LoadTexture(const std::filesystem::path& path) {
    std::string key = path.generic_string();
    if (auto it = textures_.find(key); it != textures_.end()) {
        return it->second;
    }
    std::shared_ptr<Texture> texture = LoadTextureFile(path);
    if (!texture) {
        // reportedMissing_ outlives the cached placeholder, so a path that is released and asked
        // for again is not logged twice.
        if (reportedMissing_.insert(key).second) {
            Log::Warn("Picture '{}' could not be loaded; showing a placeholder", key);
        }
        texture = MakePlaceholder(key);
    }
    textures_.emplace(key, texture);
    cachedBytes_ += PixelBytes(*texture);
    // The local `texture` is a second owner, so the picture just loaded survives this release. The
    // budget is soft: pictures still held elsewhere stay even when they exceed it.
    if (cachedBytes_ > budgetBytes_) {
        ReleaseUnusedTextures(); // pictures of maps left behind, before the next ones pile up
    }
    return texture;
}

size_t Renderer::PixelBytes(const Texture& texture) {
    // Four bytes a pixel: a 1024 × 1024 picture counts 4 MiB, so sixteen of them just fill the
    // default budget and the next one passes it.
    return static_cast<size_t>(texture.Width()) * static_cast<size_t>(texture.Height()) * 4;
}

void Renderer::ReleaseUnusedTextures() {
    size_t released = 0;
    size_t count = 0;
    std::erase_if(textures_, [&](const auto& entry) {
        // A count of one means the map is the only owner left.
        if (entry.second.use_count() != 1) {
            return false;
        }
        released += PixelBytes(*entry.second);
        ++count;
        return true;
    });
    // The min keeps the unsigned total from wrapping below zero.
    cachedBytes_ -= std::min(cachedBytes_, released);
    if (count > 0) {
        Log::Info("Released {} pictures nobody draws ({:.1f} MB); {:.1f} MB kept", count,
                  static_cast<double>(released) / 1e6, static_cast<double>(cachedBytes_) / 1e6);
        Memory::ReturnFreed();
    }
}

std::shared_ptr<Texture> Renderer::MakePlaceholder(const std::string& path) {
    // One world unit of magenta and black squares: impossible to mistake for real art.
    constexpr int size = 64;
    constexpr int cell = 16;
    std::vector<uint8_t> pixels(size * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Squares alternate by the parity of column plus row: pixel (0, 0) gives 0 and is
            // magenta, (16, 0) gives 1 and is black, (16, 16) gives 2 and is magenta again.
            bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
            uint8_t* p = &pixels[static_cast<size_t>((y * size + x) * 4)];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    }
    return MakeTexture(size, size, pixels.data(), size * 4, path, true);
}

void Renderer::DrawNineSlice(const Texture& texture, const Rect& dest, const NineSliceBorders& b, Color color,
                             std::optional<Rect> source, float borderScale) {
    Rect src = source.value_or(
        Rect{0, 0, static_cast<float>(texture.Width()), static_cast<float>(texture.Height())});
    float kx = borderScale;
    float ky = borderScale;
    // Borders shrink together when the panel is smaller than its corners.
    if ((b.left + b.right) * kx > dest.width && b.left + b.right > 0) {
        kx = dest.width / (b.left + b.right);
    }
    if ((b.top + b.bottom) * ky > dest.height && b.top + b.bottom > 0) {
        ky = dest.height / (b.top + b.bottom);
    }
    // Four cut lines per axis, in the picture (sx, sy) and on the target (dx, dy); cell i lies
    // between lines i and i + 1. Neighbours share a line, and the panel's outer edges are left
    // unrounded.
    const float sx[4] = {src.x, src.x + b.left, src.x + src.width - b.right, src.x + src.width};
    const float sy[4] = {src.y, src.y + b.top, src.y + src.height - b.bottom, src.y + src.height};
    const float dx[4] = {dest.x, std::round(dest.x + b.left * kx), std::round(dest.x + dest.width - b.right * kx),
                         dest.x + dest.width};
    const float dy[4] = {dest.y, std::round(dest.y + b.top * ky), std::round(dest.y + dest.height - b.bottom * ky),
                         dest.y + dest.height};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            SpriteDraw d;
            d.source = Rect{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            d.dest = Rect{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            // Leaves out pieces without area, such as the sides of a zero border or the middle of
            // a fully shrunk panel. With no borders at all only the middle piece is drawn.
            if (d.source->width <= 0 || d.source->height <= 0 || d.dest.width <= 0 || d.dest.height <= 0) {
                continue;
            }
            d.color = color;
            DrawSprite(texture, d);
        }
    }
}

void Renderer::SetClipRect(std::optional<PixelRect> clip) {
    clip_ = clip;
    ApplyClipRect(clip);
}

void Renderer::PushClip(PixelRect clip) {
    // Saved even when there is no clip, so that PopClip can bring back "no limit".
    clipStack_.push_back(clip_);
    if (clip_) {
        int x0 = std::max(clip.x, clip_->x);
        int y0 = std::max(clip.y, clip_->y);
        int x1 = std::min(clip.x + clip.width, clip_->x + clip_->width);
        int y1 = std::min(clip.y + clip.height, clip_->y + clip_->height);
        // Inside a clip of (0, 0, 100, 100), pushing (80, 80, 50, 50) leaves (80, 80, 20, 20).
        // Rectangles that do not meet give a size of zero instead of a negative one, and the clip
        // stays set.
        clip = PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    SetClipRect(clip);
}

// A pop without a matching push does nothing. Otherwise the saved clip returns as it was, even if
// SetClipRect was called in between.
void Renderer::PopClip() {
    if (clipStack_.empty()) {
        return;
    }
    std::optional<PixelRect> previous = clipStack_.back();
    clipStack_.pop_back();
    SetClipRect(previous);
}

} // namespace vz
