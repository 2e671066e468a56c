#include "engine/render/SdlRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace vz {

namespace {

class SdlTexture final : public Texture {
public:
    SdlTexture(SDL_Texture* texture, int w, int h, std::string path, bool placeholder,
               std::shared_ptr<bool> rendererAlive)
        : Texture(w, h, std::move(path), placeholder), texture_(texture),
          rendererAlive_(std::move(rendererAlive)) {}
    ~SdlTexture() override {
        if (*rendererAlive_) {
            SDL_DestroyTexture(texture_);
        }
    }
    SDL_Texture* Handle() const { return texture_; }

private:
    SDL_Texture* texture_;
    std::shared_ptr<bool> rendererAlive_;
};

SDL_Texture* HandleOf(const Texture& texture) {
    return static_cast<const SdlTexture&>(texture).Handle();
}

SDL_BlendMode ToSdl(BlendMode mode) {
    switch (mode) {
    case BlendMode::Blend:
        return SDL_BLENDMODE_BLEND;
    case BlendMode::Add:
        return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply:
        return SDL_BLENDMODE_MOD;
    case BlendMode::None:
        return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
}

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Without a GPU render node, SDL's OpenGL renderer would run on a software rasterizer (llvmpipe):
// that costs over 100 ms and some 90 MB at start-up for no gain over SDL's own software renderer.
bool HasGpu() {
#if defined(__linux__)
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().starts_with("renderD")) {
            return true;
        }
    }
    return false;
#else
    return true;
#endif
}

SDL_Renderer* MakeSoftware(SDL_Window* window) {
    // SDL would otherwise present the software frame through an OpenGL texture, which costs far
    // more than blitting the window surface when there is no real GPU behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

} // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::Create(Window& window, RendererChoice choice, bool vsync) {
    static bool imageReady = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    if (!imageReady) {
        Log::Warn("PNG loading is not available: {}", IMG_GetError());
    }
    // SDL_RENDER_DRIVER (hint or environment) names a driver: take it as the user's choice.
    const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (forced && *forced && choice == RendererChoice::Automatic) {
        choice =
            SDL_strcasecmp(forced, "software") == 0 ? RendererChoice::Software : RendererChoice::Hardware;
    }
    // The offscreen driver has no GPU: its software path is the real one.
    if (choice == RendererChoice::Automatic && (window.Headless() || !HasGpu())) {
        choice = RendererChoice::Software;
    }
    SDL_Renderer* renderer = nullptr;
    if (choice != RendererChoice::Software) {
        Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
        if (vsync) {
            flags |= SDL_RENDERER_PRESENTVSYNC;
        }
        renderer = SDL_CreateRenderer(window.Handle(), -1, flags);
        if (!renderer) {
            Log::Info("No hardware renderer ({}); using software", SDL_GetError());
        }
    }
    if (!renderer) {
        renderer = MakeSoftware(window.Handle());
    }
    if (!renderer) {
        Log::Error("Cannot create a renderer: {}", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    Log::Info("Renderer '{}'", info.name);
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, software, info.name));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool software, std::string name)
    : renderer_(renderer), software_(software), name_(std::move(name)), alive_(std::make_shared<bool>(true)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    target_.reset();
    *alive_ = false;
    SDL_DestroyRenderer(renderer_);
}

PixelRect SdlRenderer::OutputSize() const {
    if (target_) {
        return {0, 0, target_->Width(), target_->Height()};
    }
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {0, 0, w, h};
}

std::shared_ptr<Texture> SdlRenderer::MakeTexture(int width, int height, const uint8_t* rgba, int pitch,
                                                  const std::string& path, bool placeholder) {
    // Through a surface so SDL picks the renderer's own pixel format: the software renderer blends
    // same-format pixels on a fast path and converts others on every draw.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                              pitch, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    SDL_FreeSurface(surface);
    if (!texture) {
        Log::Error("Cannot create a {}x{} texture: {}", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return std::make_shared<SdlTexture>(texture, width, height, path, placeholder, alive_);
}

std::shared_ptr<Texture> SdlRenderer::LoadTextureFile(const std::filesystem::path& path) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        Log::Debug("IMG_Load('{}'): {}", path.generic_string(), IMG_GetError());
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    int w = surface->w;
    int h = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return std::make_shared<SdlTexture>(texture, w, h, path.generic_string(), false, alive_);
}

std::shared_ptr<Texture> SdlRenderer::CreateRenderTarget(int width, int height) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) {
        Log::Error("Cannot create a {}x{} render target: {}", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return std::make_shared<SdlTexture>(texture, width, height, "", false, alive_);
}

void SdlRenderer::SetRenderTarget(const std::shared_ptr<Texture>& target) {
    target_ = target;
    SDL_SetRenderTarget(renderer_, target ? HandleOf(*target) : nullptr);
    // SDL resets the clip with the target; keep ours.
    ApplyClipRect(ClipRect());
}

void SdlRenderer::SetSmoothScaling(const Texture& texture, bool smooth) {
    SDL_SetTextureScaleMode(HandleOf(texture), smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

void SdlRenderer::Clear(Color c) {
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_RenderClear(renderer_);
}

void SdlRenderer::FillRect(const Rect& rect, Color c, BlendMode blend) {
    SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_FRect r{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderFillRectF(renderer_, &r);
}

void SdlRenderer::DrawSprite(const Texture& texture, const SpriteDraw& d) {
    SDL_Texture* handle = HandleOf(texture);
    SDL_SetTextureColorMod(handle, ToByte(d.color.r), ToByte(d.color.g), ToByte(d.color.b));
    SDL_SetTextureAlphaMod(handle, ToByte(d.color.a));
    SDL_SetTextureBlendMode(handle, ToSdl(d.blend));
    SDL_Rect src{};
    if (d.source) {
        src = SDL_Rect{static_cast<int>(std::lround(d.source->x)), static_cast<int>(std::lround(d.source->y)),
                       static_cast<int>(std::lround(d.source->width)),
                       static_cast<int>(std::lround(d.source->height))};
    }
    SDL_FRect dst{d.dest.x, d.dest.y, d.dest.width, d.dest.height};
    int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
    if (flip == 0 && d.rotationDegrees == 0) {
        SDL_RenderCopyF(renderer_, handle, d.source ? &src : nullptr, &dst);
        return;
    }
    SDL_FPoint center{d.pivot.x * d.dest.width, d.pivot.y * d.dest.height};
    SDL_RenderCopyExF(renderer_, handle, d.source ? &src : nullptr, &dst, d.rotationDegrees, &center,
                      static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::ApplyClipRect(std::optional<PixelRect> clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{clip->x, clip->y, clip->width, clip->height};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::Present() {
    SDL_RenderPresent(renderer_);
}

PixelImage SdlRenderer::ReadPixels() {
    std::shared_ptr<Texture> previous = target_;
    if (previous) {
        SetRenderTarget(nullptr);
    }
    PixelImage image;
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4) != 0) {
        Log::Error("Cannot read the screen's pixels: {}", SDL_GetError());
        image = {};
    }
    if (previous) {
        SetRenderTarget(previous);
    }
    return image;
}

} // namespace vz
