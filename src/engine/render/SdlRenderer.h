#pragma once
// The SDL_Renderer backend: hardware when available, SDL's software rasterizer otherwise.
#include "engine/render/Renderer.h"

struct SDL_Renderer;

namespace vz {

class Window;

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
    void Present() override;
    PixelImage ReadPixels() override;
    std::string Name() const override { return name_; }

    /// Linear filtering for one texture (blur passes); sprites stay nearest-neighbour for crisp pixels.
    void SetSmoothScaling(const Texture& texture, bool smooth);
    bool IsSoftware() const { return software_; }
    SDL_Renderer* Handle() const { return renderer_; }

protected:
    void ApplyClipRect(std::optional<PixelRect> clip) override;
    std::shared_ptr<Texture> MakeTexture(int width, int height, const uint8_t* rgba, int pitch,
                                         const std::string& path, bool placeholder) override;
    std::shared_ptr<Texture> LoadTextureFile(const std::filesystem::path& path) override;

private:
    SdlRenderer(SDL_Renderer* renderer, bool software, std::string name);

    SDL_Renderer* renderer_;
    bool software_;
    std::string name_;
    std::shared_ptr<bool> alive_; // textures skip their destroy once the renderer is gone
    std::shared_ptr<Texture> target_;
};

} // namespace vz
