/*
 * Draws a rectangle as a flat colour, a nine-slice panel or a picture, and can size it from the
 * picture's file. SetSprite only stores the path and drops the held texture; loading waits until
 * Draw asks TextureFor with its renderer. SetNativeSize bypasses that texture and reads the size
 * from the file, so it works without a renderer.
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
    std::array<unsigned char, 24> head{};
    // A file shorter than 24 bytes fails the read and so has no size.
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size()) || head[1] != 'P' || head[12] != 'I') {
        return std::nullopt;
    }
    // Bytes 0, 0, 1, 64 give 256 + 64 = 320. The cast keeps the shift by 24 out of the sign bit of
    // an int.
    auto be = [&head](size_t at) {
        return static_cast<float>((static_cast<uint32_t>(head[at]) << 24) | (head[at + 1] << 16) |
                                  (head[at + 2] << 8) | head[at + 3]);
    };
    return Vec2{be(16), be(20)};
}

} // namespace

void Image::SetSprite(std::string resourcePath) {
    if (resourcePath != sprite_) {
        sprite_ = std::move(resourcePath);
        texture_.reset();
        textureOwner_ = nullptr;
    }
}

const std::shared_ptr<Texture>& Image::TextureFor(Renderer& renderer) {
    // The texture belongs to one renderer, so another renderer forces a new load. A null result is
    // not remembered: the next call tries again.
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
    if (sprite_.empty()) {
        context.renderer.FillRect(dest, c);
        return;
    }
    const auto& texture = TextureFor(context.renderer);
    if (!texture) {
        return;
    }
    // A placeholder lacks the picture's borders, so it is drawn as a plain sprite below.
    if (type == ImageType::Sliced && !texture->IsPlaceholder()) {
        context.renderer.DrawNineSlice(*texture, dest, border, c, std::nullopt, borderScale * context.scale);
        return;
    }
    // A square picture in a 200 × 100 rectangle becomes 100 × 100, moved 50 to the right.
    if (preserveAspect && texture->Width() > 0 && texture->Height() > 0) {
        const float aspect = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
        const float w = std::min(dest.width, dest.height * aspect);
        const float h = w / aspect;
        dest = {dest.x + (dest.width - w) / 2, dest.y + (dest.height - h) / 2, w, h};
    }
    SpriteDraw draw;
    // A 400 × 200 picture in a square rectangle shows its middle 200 × 200, from x = 100. After
    // preserveAspect the rectangle already has the picture's shape, so nothing is cut.
    if (envelopeAspect && texture->Width() > 0 && texture->Height() > 0) {
        const float tw = static_cast<float>(texture->Width());
        const float th = static_cast<float>(texture->Height());
        const float w = std::min(tw, th * dest.width / dest.height);
        const float h = std::min(th, w * dest.height / dest.width);
        draw.source = Rect{(tw - w) / 2, (th - h) / 2, w, h};
    }
    draw.dest = dest;
    draw.color = c;
    context.renderer.DrawSprite(*texture, draw);
}

bool Image::SetNativeSize() {
    auto file = Resources::Locate(sprite_, {".png", ""});
    auto size = file ? PngSize(*file) : std::nullopt;
    if (!size || !rectTransform()) {
        return false;
    }
    rectTransform()->SetSizeDelta(*size);
    return true;
}

} // namespace vz
