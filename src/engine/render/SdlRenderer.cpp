#include "engine/render/SdlRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/SdlTexture.h"
#include "engine/render/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <semaphore>
#include <system_error>
#include <thread>

namespace vz {

namespace {

// The pieces of a loaded picture; none measured for formats without a plain alpha byte.
std::optional<std::vector<CoverPiece>> MeasureSurface(SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    if (f->palette != nullptr || SDL_MUSTLOCK(surface)) {
        return std::nullopt; // a palette may hold transparent entries
    }
    if (f->Amask == 0) {
        return std::vector<CoverPiece>{{{0, 0, surface->w, surface->h}, Cover::Solid}};
    }
    if (f->BytesPerPixel != 4 || f->Ashift % 8 != 0) {
        return std::nullopt;
    }
    const int alphaByte = SDL_BYTEORDER == SDL_LIL_ENDIAN ? f->Ashift / 8 : 3 - f->Ashift / 8;
    return MeasureCover(static_cast<const uint8_t*>(surface->pixels) + alphaByte, surface->w, surface->h,
                        surface->pitch, 4);
}

// Decodes a file as the software renderer wants it: in the window's channel order, its pieces measured.
std::shared_ptr<DecodedPicture> Decode(const std::filesystem::path& path, bool software) {
    auto decoded = std::make_shared<DecodedPicture>();
    decoded->surface = IMG_Load(path.c_str());
    if (!decoded->surface) {
        Log::Warn("Picture '{}' cannot be decoded: {}", path.generic_string(), IMG_GetError());
        return decoded;
    }
    if (software && decoded->surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        if (SDL_Surface* converted =
                SDL_ConvertSurfaceFormat(decoded->surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
            SDL_FreeSurface(decoded->surface);
            decoded->surface = converted;
        }
    }
    if (software) {
        decoded->pieces = MeasureSurface(decoded->surface);
    }
    return decoded;
}

// Width and height from a PNG file's header; false when it is not a readable PNG.
bool PngSize(const std::filesystem::path& path, int& width, int& height) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        return false;
    }
    unsigned char h[24];
    const bool read = std::fread(h, 1, sizeof h, f) == sizeof h;
    std::fclose(f);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!read || std::memcmp(h, signature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) {
        return false;
    }
    auto be = [&h](int at) {
        return static_cast<int>(static_cast<uint32_t>(h[at]) << 24 | static_cast<uint32_t>(h[at + 1]) << 16 |
                                static_cast<uint32_t>(h[at + 2]) << 8 | h[at + 3]);
    };
    width = be(16);
    height = be(20);
    return width > 0 && height > 0 && width <= 32768 && height <= 32768;
}

// Pictures first drawn in one frame decode side by side on this many threads.
std::counting_semaphore<64>& DecodeSlots() {
    static std::counting_semaphore<64> slots(
        static_cast<std::ptrdiff_t>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)));
    return slots;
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
// A page draws in software too: the canvas shows the same pixels as the desktop's software frames, and
// only what changed is repainted.
bool HasGpu() {
#if defined(__EMSCRIPTEN__)
    return false;
#elif defined(__linux__)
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
    SDL_AddEventWatch(&SdlRenderer::WatchWindow, this);
}

int SdlRenderer::WatchWindow(void* self, SDL_Event* event) {
    if (event->type != SDL_WINDOWEVENT) {
        return 0;
    }
    auto* r = static_cast<SdlRenderer*>(self);
    switch (event->window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
        // In software the picture is still ours and only needs showing again; a GPU's back buffer
        // holds nothing once shown, so the frame is drawn again.
        (r->software_ ? r->showWhole_ : r->stale_) = true;
        break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        r->stale_ = true;
        break;
    default:
        break;
    }
    return 0;
}

SdlRenderer::~SdlRenderer() {
    SDL_DelEventWatch(&SdlRenderer::WatchWindow, this);
    scaled_.clear();
    frameTextures_.clear();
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

SDL_Texture* SdlRenderer::Upload(SDL_Surface* surface) {
    // SDL's software blitter blends pictures in the window's channel order on a faster path than
    // others; SDL would keep a file's own order (RGBA from a PNG) when the renderer accepts it.
    if (!software_ || surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        return SDL_CreateTextureFromSurface(renderer_, surface);
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, converted ? converted : surface);
    SDL_FreeSurface(converted);
    return texture;
}

std::shared_ptr<Texture> SdlRenderer::MakeTexture(int width, int height, const uint8_t* rgba, int pitch,
                                                  const std::string& path, bool placeholder) {
    // Through a surface so SDL picks the renderer's own pixel format: the software renderer blends
    // same-format pixels on a fast path and converts others on every draw.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                              pitch, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* texture = surface ? Upload(surface) : nullptr;
    SDL_FreeSurface(surface);
    if (!texture) {
        Log::Error("Cannot create a {}x{} texture: {}", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    auto made = std::make_shared<SdlTexture>(texture, width, height, path, placeholder, alive_);
    if (software_) {
        made->SetPieces(MeasureCover(rgba + 3, width, height, pitch, 4));
    }
    return made;
}

SDL_Texture* SdlRenderer::FinishPicture(const DecodedPicture& decoded, int width, int height) {
    SDL_Texture* texture = decoded.surface ? Upload(decoded.surface) : nullptr;
    if (!texture) {
        // A file that broke after its header: a magenta stand-in of its size.
        texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
        std::vector<Uint32> magenta(static_cast<size_t>(width) * static_cast<size_t>(height), 0xffff00ffu);
        if (texture) {
            SDL_UpdateTexture(texture, nullptr, magenta.data(), width * 4);
        }
    }
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    return texture;
}

std::shared_ptr<Texture> SdlRenderer::LoadTextureFile(const std::filesystem::path& path) {
    int w = 0;
    int h = 0;
    if (!PngSize(path, w, h)) {
        if (SDL_Surface* other = IMG_Load(path.c_str())) {
            w = other->w; // not a PNG, but SDL_image reads it: decode it here
            h = other->h;
            SDL_FreeSurface(other);
        } else {
            Log::Debug("IMG_Load('{}'): {}", path.generic_string(), IMG_GetError());
            return nullptr;
        }
    }
    auto loaded = std::make_shared<SdlTexture>(nullptr, w, h, path.generic_string(), false, alive_);
    const bool software = software_;
    // While a frame is collected, its new pictures decode on workers and the frame waits for them at
    // its drawing; otherwise at once.
#if defined(__EMSCRIPTEN__)
    const auto how = std::launch::deferred; // a page has no threads: decoded when first drawn
#else
    const auto how = recording_ ? std::launch::async : std::launch::deferred;
#endif
    PendingPicture pending = std::async(how, [path, software] {
                                 DecodeSlots().acquire();
                                 auto decoded = Decode(path, software);
                                 DecodeSlots().release();
                                 return decoded;
                             }).share();
    loaded->SetPending(std::move(pending),
                       [this, w, h](const DecodedPicture& d) { return FinishPicture(d, w, h); });
    return loaded;
}

std::shared_ptr<Texture> SdlRenderer::CreateRenderTarget(int width, int height) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) {
        Log::Error("Cannot create a {}x{} render target: {}", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return std::make_shared<SdlTexture>(texture, width, height, "", false, alive_, true);
}

void SdlRenderer::SetRenderTarget(const std::shared_ptr<Texture>& target) {
    const bool same = target == target_;
    target_ = target;
    if (recording_) {
        if (same) {
            return; // a switch to where drawing already goes changes nothing, so it is not compared
        }
        RecordedDraw d;
        d.kind = RecordedDraw::Kind::Target;
        d.texture = target ? target->Serial() : 0;
        Record(d, target);
        return;
    }
    SDL_SetRenderTarget(renderer_, target ? HandleOf(*target) : nullptr);
    // SDL resets the clip with the target; keep ours.
    ApplyClipRect(ClipRect());
}

void SdlRenderer::SetSmoothScaling(const Texture& texture, bool smooth) {
    SDL_SetTextureScaleMode(HandleOf(texture), smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

void SdlRenderer::Record(RecordedDraw draw, std::shared_ptr<Texture> texture) {
    if (std::optional<PixelRect> clip = ClipRect()) {
        draw.hasClip = true;
        draw.clip = *clip;
    }
    frame_.push_back(draw);
    frameTextures_.push_back(std::move(texture));
}

void SdlRenderer::Clear(Color c) {
    if (recording_) {
        RecordedDraw d;
        d.kind = RecordedDraw::Kind::Clear;
        d.draw.color = c;
        Record(d, nullptr);
        return;
    }
    ExecuteClear(c);
}

void SdlRenderer::FillRect(const Rect& rect, Color c, BlendMode blend) {
    if (recording_) {
        RecordedDraw d;
        d.kind = RecordedDraw::Kind::Fill;
        d.draw.dest = rect;
        d.draw.color = c;
        d.draw.blend = blend;
        Record(d, nullptr);
        return;
    }
    ExecuteFill(rect, c, blend);
}

void SdlRenderer::DrawSprite(const Texture& texture, const SpriteDraw& draw) {
    if (recording_) {
        RecordedDraw d;
        d.kind = RecordedDraw::Kind::Sprite;
        d.draw = draw;
        d.texture = texture.Serial();
        Record(d, std::const_pointer_cast<Texture>(texture.shared_from_this()));
        return;
    }
    ExecuteSprite(texture, draw);
}

void SdlRenderer::ExecuteClear(Color c) {
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_RenderClear(renderer_);
}

void SdlRenderer::ExecuteFill(const Rect& rect, Color c, BlendMode blend) {
    SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_FRect r{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderFillRectF(renderer_, &r);
}

size_t SdlRenderer::ScaledKeyHash::operator()(const ScaledKey& k) const {
    size_t h = std::hash<uint64_t>()(k.texture);
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh}) {
        h = h * 1000003u ^ std::hash<int>()(v);
    }
    return h;
}

const Texture* SdlRenderer::ScaledCopyOf(const Texture& texture, const SDL_Rect* source, int width,
                                         int height) {
    SDL_Rect src = source ? *source : SDL_Rect{0, 0, texture.Width(), texture.Height()};
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192 || (src.w == width && src.h == height) ||
        SdlOf(texture).IsTarget()) {
        return nullptr;
    }
    ScaledKey key{texture.Serial(), src.x, src.y, src.w, src.h, width, height};
    auto [it, added] = scaled_.try_emplace(key);
    ScaledCopy& copy = it->second;
    copy.lastFrame = frameNumber_;
    if (copy.texture) {
        return copy.texture.get();
    }
    // A size asked for once (a picture being zoomed) is scaled the same way but not kept, so that a
    // picture looks the same whether its copy was kept or not.
    const bool steady = !added;
    SDL_Texture* scaled =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!scaled) {
        return nullptr;
    }
    SDL_Texture* handle = HandleOf(texture);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, scaled);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureColorMod(handle, 255, 255, 255);
    SDL_SetTextureAlphaMod(handle, 255);
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, handle, &src, nullptr);
    auto made = std::make_shared<SdlTexture>(scaled, width, height, "", false, alive_);
    if (steady) {
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0) {
            made->SetPieces(MeasureCover(rgba.data() + 3, width, height, width * 4, 4));
        }
    }
    SDL_SetRenderTarget(renderer_, previous);
    ExecuteClip(executedClip_); // SDL forgets the clip of a texture target it leaves
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(handle, &mode);
    SDL_SetTextureScaleMode(scaled, mode);
    if (!steady) {
        passing_ = std::move(made);
        return passing_.get();
    }
    ++stats_.scaledCopies;
    copy.texture = std::move(made);
    return copy.texture.get();
}

void SdlRenderer::ExecuteSprite(const Texture& texture, const SpriteDraw& d) {
    SDL_Rect src{};
    if (d.source) {
        src = SDL_Rect{static_cast<int>(std::lround(d.source->x)), static_cast<int>(std::lround(d.source->y)),
                       static_cast<int>(std::lround(d.source->width)),
                       static_cast<int>(std::lround(d.source->height))};
    }
    SDL_FRect dst{d.dest.x, d.dest.y, d.dest.width, d.dest.height};
    int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
    const Texture* drawn = &texture;
    const SDL_Rect* source = d.source ? &src : nullptr;
    if (software_ && flip == 0 && d.rotationDegrees == 0) {
        // SDL's software renderer scales through its slowest path on every draw: scale once instead.
        // It turns the size to whole pixels by cutting off the fraction, so the copy does the same.
        // Small pictures too: a clip that cuts a scaled blit moves SDL's sampling grid, so a part
        // repainted would not match the picture drawn whole.
        if (const Texture* copy =
                ScaledCopyOf(texture, source, static_cast<int>(dst.w), static_cast<int>(dst.h))) {
            drawn = copy;
            source = nullptr;
        }
    }
    SDL_Texture* handle = HandleOf(*drawn);
    SDL_SetTextureColorMod(handle, ToByte(d.color.r), ToByte(d.color.g), ToByte(d.color.b));
    SDL_SetTextureAlphaMod(handle, ToByte(d.color.a));
    const std::vector<CoverPiece>* pieces = SdlOf(*drawn).Pieces();
    if (pieces && !source && flip == 0 && d.rotationDegrees == 0 &&
        (d.blend == BlendMode::Blend || d.blend == BlendMode::Add) &&
        static_cast<int>(dst.w) == drawn->Width() && static_cast<int>(dst.h) == drawn->Height()) {
        // Drawn whole at its size: clear parts add nothing, opaque ones need no blending. SDL turns the
        // place to whole pixels by cutting off the fraction; so do the pieces.
        const int x = static_cast<int>(dst.x);
        const int y = static_cast<int>(dst.y);
        const bool copySolid = d.blend == BlendMode::Blend && d.color.a >= 1.0f;
        for (const CoverPiece& p : *pieces) {
            const bool copy = copySolid && p.cover == Cover::Solid;
            SDL_SetTextureBlendMode(handle, copy ? SDL_BLENDMODE_NONE : ToSdl(d.blend));
            SDL_Rect from{p.rect.x, p.rect.y, p.rect.width, p.rect.height};
            SDL_Rect to{x + p.rect.x, y + p.rect.y, p.rect.width, p.rect.height};
            SDL_RenderCopy(renderer_, handle, &from, &to);
        }
        return;
    }
    SDL_SetTextureBlendMode(handle, ToSdl(d.blend));
    if (flip == 0 && d.rotationDegrees == 0) {
        SDL_RenderCopyF(renderer_, handle, source, &dst);
        return;
    }
    SDL_FPoint center{d.pivot.x * d.dest.width, d.pivot.y * d.dest.height};
    SDL_RenderCopyExF(renderer_, handle, source, &dst, d.rotationDegrees, &center,
                      static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::ApplyClipRect(std::optional<PixelRect> clip) {
    if (!recording_) {
        ExecuteClip(clip);
    }
}

void SdlRenderer::ExecuteClip(const std::optional<PixelRect>& clip) {
    executedClip_ = clip;
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{clip->x, clip->y, clip->width, clip->height};
    SDL_RenderSetClipRect(renderer_, &r);
}

PixelImage SdlRenderer::ReadPixels() {
    if (recording_) {
        EndFrame(true);
    }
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
