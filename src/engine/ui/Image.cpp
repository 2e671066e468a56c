/*
 * Draws a rectangle as a plain colour, a whole picture, a picture with its aspect kept, or nine
 * slices. Draw converts the layout rectangle to pixels, then picks one of these ways from the
 * sprite path, the type and the loaded texture. The texture is loaded on first use and cached
 * until the path or the renderer changes. SetNativeSize works without a renderer by reading the
 * size from the picture file.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>

#include "engine/scene/Resources.h"
#include "engine/ui/RectTransform.h"

namespace vz {

namespace {
// A PNG's size from its header (signature, then the IHDR chunk's big-endian width and height).
std::optional<Vec2> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // 24 bytes end right after the height field, so a shorter file fails the read and gives no
    // size.
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size()) || head[1] != 'P' || head[12] != 'I') {
        return std::nullopt;
    }
    auto be = [&head](size_t at) {
        // The bytes 0, 0, 1, 0 give 256. The top byte is cast to unsigned first, because shifting
        // it by 24 as an int could run into the sign bit.
        return static_cast<float>((static_cast<uint32_t>(head[at]) << 24) | (head[at + 1] << 16) |
                                  (head[at + 2] << 8) | head[at + 3]);
    };
    return Vec2{be(16), be(20)};
}

// Nine pieces whose borders are `scale` times their picture size on screen (the canvas scale), so a
// panel keeps its proportions on any window size.
void DrawSliced(Renderer& renderer, const Texture& texture, const Rect& dest, const NineSliceBorders& b,
                float scale, Color color) {
    const float w = static_cast<float>(texture.Width());
    const float h = static_cast<float>(texture.Height());
    float kx = scale;
    float ky = scale;
    // Borders shrink together when the panel is smaller than its corners.
    if ((b.left + b.right) * kx > dest.width && b.left + b.right > 0) {
        // Left and right borders of 20 at scale 2 need 80 pixels; in a panel 60 wide the factor
        // drops to 1.5, so they just meet. Each axis shrinks on its own.
        kx = dest.width / (b.left + b.right);
    }
    if ((b.top + b.bottom) * ky > dest.height && b.top + b.bottom > 0) {
        ky = dest.height / (b.top + b.bottom);
    }
    // Four cut lines per axis bound three pieces: sx and sy in texture pixels, dx and dy in screen
    // pixels.
    const float sx[4] = {0, b.left, w - b.right, w};
    const float sy[4] = {0, b.top, h - b.bottom, h};
    // Neighbouring pieces use the same rounded cut line, so no seam shows between them.
    const float dx[4] = {dest.x, std::round(dest.x + b.left * kx),
                         std::round(dest.x + dest.width - b.right * kx), dest.x + dest.width};
    const float dy[4] = {dest.y, std::round(dest.y + b.top * ky),
                         std::round(dest.y + dest.height - b.bottom * ky), dest.y + dest.height};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            SpriteDraw d;
            d.source = Rect{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            d.dest = Rect{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            // A border of zero or a middle squeezed to nothing leaves empty pieces, which are not
            // drawn.
            if (d.source->width <= 0 || d.source->height <= 0 || d.dest.width <= 0 || d.dest.height <= 0) {
                continue;
            }
            d.color = color;
            renderer.DrawSprite(texture, d);
        }
    }
}
} // namespace

void Image::SetSprite(std::string resourcePath) {
    // Setting the same path again keeps the cached texture; a new path drops it, and the next Draw
    // loads the new one.
    if (resourcePath != sprite_) {
        sprite_ = std::move(resourcePath);
        texture_.reset();
        textureOwner_ = nullptr;
    }
}

const std::shared_ptr<Texture>& Image::TextureFor(Renderer& renderer) {
    // A texture belongs to the renderer that loaded it, so drawing with another renderer loads it
    // again.
    if (!texture_ || textureOwner_ != &renderer) {
        textureOwner_ = &renderer;
        auto file = Resources::Locate(sprite_, {".png", ""});
        // A missing file still goes to the renderer, which shows its placeholder and logs it once.
        texture_ = renderer.LoadTexture(file ? *file : Resources::Root() / (sprite_ + ".png"));
    }
    return texture_;
}

void Image::Draw(UiDrawContext& context) {
    const Color c = DrawColor(context.alpha);
    if (c.a <= 0.0f) {
        return;
    }
    Rect dest = context.ToPixels(rectTransform()->worldRect());
    if (dest.width <= 0 || dest.height <= 0) {
        return;
    }
    // Without a sprite the image is a plain coloured rectangle.
    if (sprite_.empty()) {
        context.renderer.FillRect(dest, c);
        return;
    }
    const auto& texture = TextureFor(context.renderer);
    if (!texture) {
        return;
    }
    // The borders are measured in the real picture's pixels and do not fit a placeholder, which is
    // drawn whole instead.
    if (type == ImageType::Sliced && !texture->IsPlaceholder()) {
        DrawSliced(context.renderer, *texture, dest, border, borderScale * context.scale, c);
        return;
    }
    if (preserveAspect && texture->Width() > 0 && texture->Height() > 0) {
        const float aspect = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
        // A 200 by 100 picture in a 300 by 100 rectangle has aspect 2, so w is 200 and h is 100,
        // and the line below centres it with 50 pixels free on each side.
        const float w = std::min(dest.width, dest.height * aspect);
        const float h = w / aspect;
        dest = {dest.x + (dest.width - w) / 2, dest.y + (dest.height - h) / 2, w, h};
    }
    SpriteDraw draw;
    draw.dest = dest;
    draw.color = c;
    context.renderer.DrawSprite(*texture, draw);
}

bool Image::SetNativeSize() {
    auto file = Resources::Locate(sprite_, {".png", ""});
    auto size = file ? PngSize(*file) : std::nullopt;
    // Fails without changing anything when the file is not found, is not recognised as a PNG, or
    // the rectangle is not there yet, as before Awake.
    if (!size || !rectTransform()) {
        return false;
    }
    // One picture pixel becomes one canvas unit, so the size on screen still follows the canvas
    // scale.
    rectTransform()->SetSizeDelta(*size);
    return true;
}

} // namespace vz
