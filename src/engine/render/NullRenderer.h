#pragma once
// A renderer without pixels that records every call, so tests can check what was drawn and in what order.
#include "engine/render/Renderer.h"

namespace vz {

class NullRenderer final : public Renderer {
public:
    enum class Op { Clear, FillRect, Sprite, SetTarget, Present };

    struct Call {
        Op op;
        std::string texture;             // path of the sprite's texture ("" for made textures)
        const Texture* target = nullptr; // SetTarget
        SpriteDraw sprite;               // Sprite (dest also holds FillRect's rectangle)
        Color color;                     // Clear / FillRect
        std::optional<PixelRect> clip;
    };

    explicit NullRenderer(int width = 1280, int height = 720) : width_(width), height_(height) {}

    PixelRect OutputSize() const override;
    std::shared_ptr<Texture> CreateRenderTarget(int width, int height) override;
    void SetRenderTarget(const std::shared_ptr<Texture>& target) override;
    void Clear(Color color) override;
    void FillRect(const Rect& rect, Color color, BlendMode blend) override;
    void DrawSprite(const Texture& texture, const SpriteDraw& draw) override;
    void Present() override;
    PixelImage ReadPixels() override { return {}; }
    std::string Name() const override { return "null"; }

    void SetSize(int width, int height) { width_ = width, height_ = height; }
    const std::vector<Call>& Calls() const { return calls_; }
    /// The sprite draws only, in order.
    std::vector<Call> Sprites() const;
    void ClearCalls() { calls_.clear(); }
    int TexturesCreated() const { return texturesCreated_; }

    /// Pretends these files exist with the given size (others become placeholders, as with real files).
    void AddFakeFile(const std::string& path, int width, int height);

protected:
    void ApplyClipRect(std::optional<PixelRect>) override {}
    std::shared_ptr<Texture> MakeTexture(int width, int height, const uint8_t* rgba, int pitch,
                                         const std::string& path, bool placeholder) override;
    std::shared_ptr<Texture> LoadTextureFile(const std::filesystem::path& path) override;

private:
    int width_;
    int height_;
    std::shared_ptr<Texture> target_;
    std::vector<Call> calls_;
    std::unordered_map<std::string, std::pair<int, int>> fakeFiles_;
    int texturesCreated_ = 0;
};

} // namespace vz
