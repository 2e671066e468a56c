#pragma once
// The drawing interface every backend implements. Rectangles here are in pixels of the current
// target with the origin at the top left and y pointing down.
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vz {

/// How a draw combines with what is already on the target.
enum class BlendMode { Blend, Add, Multiply, None };

/// Everything one textured quad needs.
struct SpriteDraw {
    std::optional<Rect> source;   // pixels of the texture; whole texture when empty
    Rect dest;                    // pixels of the target
    Color color = Color::White(); // tint and alpha
    bool flipX = false;
    bool flipY = false;
    float rotationDegrees = 0; // clockwise, about `pivot`
    Vec2 pivot{0.5f, 0.5f};    // fraction of `dest`
    BlendMode blend = BlendMode::Blend;

    bool operator==(const SpriteDraw&) const = default;
};

/// Border widths in texture pixels that stay unscaled when a panel is stretched.
struct NineSliceBorders {
    float left = 0, top = 0, right = 0, bottom = 0;
};

/// Integer pixel rectangle, origin top left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

/// RGBA pixels read back from a target (8 bits per channel, rows top to bottom).
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    /// Size in pixels of what is drawn to now (the window or the bound render target).
    virtual PixelRect OutputSize() const = 0;

    /// Loads a PNG once per path; a missing or broken file gives a magenta checker and one log line.
    std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& path);
    /// Makes a texture from RGBA pixels (rows top to bottom, `pitch` bytes apart).
    std::shared_ptr<Texture> CreateTexture(int width, int height, const uint8_t* rgba, int pitch) {
        return MakeTexture(width, height, rgba, pitch, "", false);
    }
    /// A texture that can be drawn into with SetRenderTarget.
    virtual std::shared_ptr<Texture> CreateRenderTarget(int width, int height) = 0;
    /// Redirects drawing to `target`; null returns to the window.
    virtual void SetRenderTarget(const std::shared_ptr<Texture>& target) = 0;
    /// Forgets cached pictures nobody holds any more (call after a scene change).
    void ReleaseUnusedTextures();
    /// Loaded pictures are kept while nobody draws them until their pixels pass this many bytes; then
    /// the next load releases them (a phone's share of memory; 64 MB unless set).
    void SetTextureBudget(size_t bytes) { budgetBytes_ = bytes; }
    /// Bytes of pixels of the loaded pictures, drawn or not.
    size_t CachedTextureBytes() const { return cachedBytes_; }

    /// Fills the whole target (ignores the clip rectangle).
    virtual void Clear(Color color) = 0;
    virtual void FillRect(const Rect& rect, Color color, BlendMode blend = BlendMode::Blend) = 0;
    virtual void DrawSprite(const Texture& texture, const SpriteDraw& draw) = 0;
    /// Draws a panel whose corners keep their size and whose edges and middle stretch. The borders are
    /// `borderScale` times their picture size on screen (a canvas scale keeps a panel's proportions);
    /// the inner edges fall on whole pixels so neighbouring pieces never leave a seam.
    void DrawNineSlice(const Texture& texture, const Rect& dest, const NineSliceBorders& borders,
                       Color color = Color::White(), std::optional<Rect> source = std::nullopt,
                       float borderScale = 1.0f);

    /// Limits drawing to `clip` (null: no limit).
    void SetClipRect(std::optional<PixelRect> clip);
    std::optional<PixelRect> ClipRect() const { return clip_; }
    /// Intersects `clip` with the current clip and makes it current; PopClip restores the previous one.
    void PushClip(PixelRect clip);
    void PopClip();

    /// Starts collecting a frame. Backends that can tell what a frame changed hold its drawing until
    /// EndFrame; the others draw at once.
    virtual void BeginFrame() {}
    /// Draws what changed since the last frame (all of it when `complete`); false when nothing had to
    /// be drawn, so there is nothing new to show.
    virtual bool EndFrame(bool complete) {
        (void)complete;
        return true;
    }
    /// Says the screen no longer holds the last frame (frames were skipped): the next one draws whole.
    virtual void MarkStale() {}

    /// Shows the finished frame.
    virtual void Present() = 0;
    /// Reads the window's pixels (the last frame drawn); empty when the backend has none.
    virtual PixelImage ReadPixels() = 0;

    /// Short name for logs ("software", "opengl", "null").
    virtual std::string Name() const = 0;

protected:
    virtual void ApplyClipRect(std::optional<PixelRect> clip) = 0;
    virtual std::shared_ptr<Texture> MakeTexture(int width, int height, const uint8_t* rgba, int pitch,
                                                 const std::string& path, bool placeholder) = 0;
    /// Loads one file; null when it cannot be read.
    virtual std::shared_ptr<Texture> LoadTextureFile(const std::filesystem::path& path) = 0;

private:
    std::shared_ptr<Texture> MakePlaceholder(const std::string& path);

    static size_t PixelBytes(const Texture& texture);

    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    size_t cachedBytes_ = 0;
    size_t budgetBytes_ = 64u << 20;
    std::unordered_set<std::string> reportedMissing_;
    std::optional<PixelRect> clip_;
    std::vector<std::optional<PixelRect>> clipStack_;
};

} // namespace vz
