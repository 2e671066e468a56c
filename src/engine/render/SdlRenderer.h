#pragma once
// The SDL_Renderer backend: hardware when available, SDL's software rasterizer otherwise.
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

#include <unordered_map>

struct SDL_Renderer;
struct SDL_Rect;
struct SDL_Surface;
struct SDL_Texture;
union SDL_Event;

namespace vz {

class Window;
struct DecodedPicture;

/// Automatic: the GPU when there is one (and a window), else SDL's software renderer.
/// SDL_RENDER_DRIVER in the environment overrides it.
enum class RendererChoice { Automatic, Hardware, Software };

class SdlRenderer final : public Renderer {
public:
    /// Null (and a logged reason) when no renderer could be made for the window.
    static std::unique_ptr<SdlRenderer>
    Create(Window& window, RendererChoice choice = RendererChoice::Automatic, bool vsync = false);
    ~SdlRenderer() override;

    PixelRect OutputSize() const override;
    std::shared_ptr<Texture> CreateRenderTarget(int width, int height) override;
    void SetRenderTarget(const std::shared_ptr<Texture>& target) override;
    void Clear(Color color) override;
    void FillRect(const Rect& rect, Color color, BlendMode blend) override;
    void DrawSprite(const Texture& texture, const SpriteDraw& draw) override;
    void BeginFrame() override;
    bool EndFrame(bool complete) override;
    void MarkStale() override { stale_ = true; }
    void Present() override;
    PixelImage ReadPixels() override;
    std::string Name() const override { return name_; }

    /// Linear filtering for one texture (blur passes); sprites stay nearest-neighbour for crisp pixels.
    void SetSmoothScaling(const Texture& texture, bool smooth);
    bool IsSoftware() const { return software_; }
    SDL_Renderer* Handle() const { return renderer_; }

    /// Work of the last frames, for benchmarks and tests.
    struct FrameStats {
        uint64_t framesDrawn = 0;   // whole or in part
        uint64_t framesPartial = 0; // only a changed region
        uint64_t framesSkipped = 0; // nothing changed
        uint64_t scaledCopies = 0;  // pictures scaled into the cache
        PixelRect lastRegion{};     // what the last drawn frame repainted
        PixelRect lastPresented{};  // the bounds of what the last Present sent to the window system
        uint64_t presentedArea = 0; // pixels sent to the window system, all frames
        uint64_t layerRepaints = 0; // frames that composed the layer under a veil anew, whole or in part
    };
    const FrameStats& Stats() const { return stats_; }

protected:
    void ApplyClipRect(std::optional<PixelRect> clip) override;
    std::shared_ptr<Texture> MakeTexture(int width, int height, const uint8_t* rgba, int pitch,
                                         const std::string& path, bool placeholder) override;
    std::shared_ptr<Texture> LoadTextureFile(const std::filesystem::path& path) override;

private:
    SdlRenderer(SDL_Renderer* renderer, bool software, std::string name);

    /// Scaled copies and layers nobody drew for this many frames are dropped.
    static constexpr uint64_t kUnusedFrames = 120;

    struct ScaledKey {
        uint64_t texture;
        int sx, sy, sw, sh, dw, dh;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        size_t operator()(const ScaledKey& k) const;
    };
    struct ScaledCopy {
        std::shared_ptr<Texture> texture; // made once the same size is asked for on two frames
        uint64_t lastFrame = 0;
    };

    SDL_Texture* Upload(SDL_Surface* surface);
    SDL_Texture* FinishPicture(const DecodedPicture& decoded, int width, int height);
    void Record(RecordedDraw draw, std::shared_ptr<Texture> texture);
    /// Draws calls [begin, end) of the frame, all or only inside `region`.
    void Replay(size_t begin, size_t end, const std::optional<PixelRect>& region);
    /// Draws the frame at each place (null: whole).
    void DrawFrame(const PixelRect& screen, const std::vector<std::optional<PixelRect>>& places);
    /// The last call that veils at least half the screen with something see-through (a dimmed
    /// backdrop, a map picture with clear corners); none when the frame draws into other targets.
    size_t FindVeil(const PixelRect& screen) const;
    /// Brings the layer of calls [0, end) up to date, repainting only what changed in them.
    bool PrepareLayer(size_t end, const PixelRect& screen);
    void ExecuteClear(Color color);
    void ExecuteFill(const Rect& rect, Color color, BlendMode blend);
    void ExecuteSprite(const Texture& texture, const SpriteDraw& draw);
    void ExecuteClip(const std::optional<PixelRect>& clip);
    /// The picture already scaled to the size it is drawn at, when that size is steady.
    const Texture* ScaledCopyOf(const Texture& texture, const SDL_Rect* source, int width, int height);
    static int WatchWindow(void* self, SDL_Event* event);

    SDL_Renderer* renderer_;
    bool software_;
    std::string name_;
    std::shared_ptr<bool> alive_; // textures skip their destroy once the renderer is gone
    std::shared_ptr<Texture> target_;

    bool recording_ = false;
    bool stale_ = true;      // the screen does not hold the last frame
    bool showWhole_ = false; // the window system lost what was shown
    std::vector<RecordedDraw> frame_;
    std::vector<std::shared_ptr<Texture>> frameTextures_; // parallel to frame_, for the replay
    std::vector<RecordedDraw> lastFrame_;
    PixelRect lastSize_{};
    std::optional<PixelRect> executedClip_; // the clip SDL was last given
    std::vector<PixelRect> presentParts_;   // empty: the whole screen
    std::shared_ptr<Texture> frameTarget_;  // where the frame's drawing starts
    // The screen as the calls up to the last veil left it, composed once and copied while they stay.
    std::shared_ptr<Texture> layer_;
    std::vector<RecordedDraw> layerCalls_;
    std::optional<RecordedDraw> lastVeil_; // the veil of the last frame drawn
    uint64_t layerFrame_ = 0;
    uint64_t frameNumber_ = 0;
    std::unordered_map<ScaledKey, ScaledCopy, ScaledKeyHash> scaled_;
    std::shared_ptr<Texture> passing_; // a scaled copy drawn once and not kept
    FrameStats stats_;
};

} // namespace vz
