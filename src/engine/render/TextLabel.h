#pragma once
// A piece of text drawn through a cached texture: it is laid out and rasterized only when its text,
// style or width change, so an unchanged label costs one textured quad per frame.
#include "engine/render/GlyphCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"

#include <memory>
#include <string>

namespace vz {

class TextLabel {
public:
    /// Cheap when nothing changed. `wrapWidth` 0 wraps only at line feeds.
    void Set(std::string_view text, const TextStyle& style, float wrapWidth = 0);
    const std::string& Text() const { return text_; }
    /// Draws only the first `count` characters (see CharacterCount) where the whole text lays them
    /// out; a negative count draws all. Only the picture is redone, never the layout.
    void ShowFirstCharacters(long count);
    const TextStyle& Style() const { return style_; }

    const TextLayout& Layout();
    /// Width of the widest line without wrapping.
    float PreferredWidth();
    /// Height of the laid-out text at the current wrap width.
    float PreferredHeight() { return Layout().height; }

    /// Draws the text aligned inside `area` (pixels, top-left origin), tinted by `color`.
    void Draw(Renderer& renderer, const Rect& area, Color color = Color::White());

    /// Counters shared by all labels.
    static TextStats& Stats() { return GlyphCache::Instance().Stats(); }

private:
    void Rasterize(Renderer& renderer);

    std::string text_;
    TextStyle style_;
    float wrapWidth_ = 0;
    long shownCharacters_ = -1;
    bool layoutValid_ = false;
    bool textureValid_ = false;
    TextLayout layout_;
    std::shared_ptr<Texture> texture_;
    const Renderer* textureOwner_ = nullptr;
    int padding_ = 0;
    int originX_ = 0; // left of the bitmap relative to the layout box
};

} // namespace vz
