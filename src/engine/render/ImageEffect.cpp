/*
 * Draws a captured camera image to the screen with blurred corners, colour fringes and a darkened
 * border. BeginCapture must come first: it prepares the masks and hands out the target that the
 * camera draws into. Apply then mixes the blur into that same target, copies it to the window and
 * lays the vignette on top. The masks and targets are kept between frames and rebuilt when the
 * renderer, the blur or the viewport size changes.
 */
#include "engine/render/ImageEffect.h"

#include "engine/render/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vz {

namespace {

constexpr int MASK_W = 128;
constexpr int MASK_H = 72;

// 0 in the middle rising to 1 at the corners, over an ellipse that fits the image.
float Falloff(int x, int y) {
    // Adding 0.5 samples pixel centres, so u and v run evenly between -1 and 1 and the mask is
    // symmetric.
    float u = (static_cast<float>(x) + 0.5f) / MASK_W * 2 - 1;
    float v = (static_cast<float>(y) + 0.5f) / MASK_H * 2 - 1;
    float r = std::sqrt(u * u + v * v) / std::sqrt(2.0f);
    // Nothing happens within a quarter of the way to the corner. At the middle of the right edge r
    // is about 0.71 and t about 0.61, which the smoothing turns into 0.66.
    float t = std::clamp((r - 0.25f) / 0.75f, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

std::shared_ptr<Texture> MakeMask(Renderer& renderer, auto pixel) {
    std::vector<uint8_t> rgba(MASK_W * MASK_H * 4);
    for (int y = 0; y < MASK_H; ++y) {
        for (int x = 0; x < MASK_W; ++x) {
            auto [value, alpha] = pixel(Falloff(x, y));
            uint8_t* p = &rgba[static_cast<size_t>((y * MASK_W + x) * 4)];
            p[0] = p[1] = p[2] = static_cast<uint8_t>(std::lround(value * 255));
            p[3] = static_cast<uint8_t>(std::lround(alpha * 255));
        }
    }
    auto texture = renderer.CreateTexture(MASK_W, MASK_H, rgba.data(), MASK_W * 4);
    if (auto* sdl = dynamic_cast<SdlRenderer*>(&renderer); sdl && texture) {
        // The mask is stretched over the whole view, so without smooth scaling its pixels would
        // show as blocks.
        sdl->SetSmoothScaling(*texture, true);
    }
    return texture;
}

Rect Whole(PixelRect r) {
    return Rect{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                static_cast<float>(r.height)};
}

} // namespace

void ImageEffect::PrepareMasks(Renderer& renderer) {
    float amount = std::clamp(blur, 0.0f, 1.0f);
    // Textures belong to the renderer that made them. Dropping the scene makes BeginCapture create
    // all targets anew, and dropping the corner mask rebuilds both weight masks below.
    if (owner_ != &renderer) {
        owner_ = &renderer;
        scene_.reset();
        small_.reset();
        blurred_.reset();
        cornerMask_.reset();
        vignette_ = MakeMask(renderer, [](float f) { return std::pair{0.0f, f}; });
    }
    // The starting value -1 lies outside the clamped range, so it can match no real amount.
    if (!cornerMask_ || maskBlur_ != amount) {
        // Blend weights of the blurred copy (corners) and of the sharp image (the rest); they sum to 1.
        maskBlur_ = amount;
        // With blur 0.5 a corner gets weights 0.5 and 0.5 and the middle 0 and 1, so the mix keeps
        // the brightness.
        cornerMask_ = MakeMask(renderer, [amount](float f) { return std::pair{amount * f, 1.0f}; });
        centreMask_ = MakeMask(renderer, [amount](float f) { return std::pair{1.0f - amount * f, 1.0f}; });
    }
}

std::shared_ptr<Texture> ImageEffect::BeginCapture(Renderer& renderer, PixelRect viewport) {
    PrepareMasks(renderer);
    int w = std::max(1, viewport.width);
    int h = std::max(1, viewport.height);
    // All three targets depend on the viewport size and are replaced together. A 1280x720 view
    // gets a small copy of 213x120.
    if (!scene_ || scene_->Width() != w || scene_->Height() != h) {
        scene_ = renderer.CreateRenderTarget(w, h);
        blurred_ = renderer.CreateRenderTarget(w, h);
        small_ = renderer.CreateRenderTarget(std::max(1, w / 6), std::max(1, h / 6));
        if (auto* sdl = dynamic_cast<SdlRenderer*>(&renderer); sdl && scene_ && small_) {
            sdl->SetSmoothScaling(*scene_, true);
            sdl->SetSmoothScaling(*small_, true);
        }
    }
    return scene_;
}

void ImageEffect::Apply(Renderer& renderer, PixelRect viewport) {
    if (!scene_ || !blurred_ || !small_) {
        return;
    }
    float w = static_cast<float>(scene_->Width());
    float h = static_cast<float>(scene_->Height());
    Rect full{0, 0, w, h};
    // The caller's clip is set aside because it would cut the passes between the targets; the last
    // line puts it back.
    std::optional<PixelRect> clip = renderer.ClipRect();
    renderer.SetClipRect(std::nullopt);

    if (maskBlur_ > 0) {
        // blurred = scene shrunk and stretched back, × corner weight; scene = scene × centre weight +
        // blurred.
        SpriteDraw d;
        // Replaces whatever the previous frame left in these targets.
        d.blend = BlendMode::None;
        renderer.SetRenderTarget(small_);
        d.dest = Rect{0, 0, static_cast<float>(small_->Width()), static_cast<float>(small_->Height())};
        // The small copy has to be taken before the scene is multiplied by its centre weight, or
        // the blur would lack the corners it is meant for.
        renderer.DrawSprite(*scene_, d);
        renderer.SetRenderTarget(blurred_);
        d.dest = full;
        renderer.DrawSprite(*small_, d);
        SpriteDraw mask;
        mask.dest = full;
        mask.blend = BlendMode::Multiply;
        renderer.DrawSprite(*cornerMask_, mask);
        renderer.SetRenderTarget(scene_);
        renderer.DrawSprite(*centreMask_, mask);
        SpriteDraw add;
        add.dest = full;
        add.blend = BlendMode::Add;
        renderer.DrawSprite(*blurred_, add);
    }
    // The target is reset before the clip is set, so that the clip applies to the window; it cuts
    // off the channels that are drawn larger than the viewport.
    renderer.SetRenderTarget(nullptr);
    renderer.SetClipRect(viewport);
    Rect dest = Whole(viewport);
    // The default 0.5 gives 0.005: on a 1280 wide view red is drawn 1286.4 wide, 3.2 pixels over
    // on each side, and green half as much.
    float spread = std::clamp(chromaticAberration, 0.0f, 10.0f) * 0.01f;
    if (spread > 0) {
        // Three passes, one per colour channel, added together; red spreads furthest. None is drawn
        // smaller than the viewport, so no channel leaves a gap at the edges.
        renderer.FillRect(dest, Color::Black(), BlendMode::None);
        const Color channels[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        const float scales[3] = {1 + spread, 1 + spread * 0.5f, 1};
        for (int i = 0; i < 3; ++i) {
            SpriteDraw d;
            d.blend = BlendMode::Add;
            d.color = channels[i];
            float sw = dest.width * scales[i];
            float sh = dest.height * scales[i];
            d.dest = Rect{dest.x + (dest.width - sw) * 0.5f, dest.y + (dest.height - sh) * 0.5f, sw, sh};
            renderer.DrawSprite(*scene_, d);
        }
    } else {
        SpriteDraw d;
        d.dest = dest;
        d.blend = BlendMode::None;
        renderer.DrawSprite(*scene_, d);
    }
    float darkness = std::clamp(intensity, 0.0f, 1.0f);
    if (darkness > 0) {
        SpriteDraw v;
        v.dest = dest;
        // White keeps the mask's own colour; only the alpha scales its strength.
        v.color = Color{1, 1, 1, darkness};
        renderer.DrawSprite(*vignette_, v);
    }
    renderer.SetClipRect(clip);
}

} // namespace vz
