/*
 * Turns a piece of text into one texture and draws it as a single sprite. The setters only mark
 * the layout or the picture out of date; the work waits until Layout or Draw needs it. Draw
 * rebuilds the picture when it is out of date or was made by another renderer, blending glyph
 * bitmaps from the shared cache at the positions the layout gives. Colour is applied while
 * drawing, so a new tint needs no new picture.
 */
#include "engine/render/TextLabel.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace vz {

void TextLabel::Set(std::string_view text, const TextStyle& style, float wrapWidth) {
    if (text == text_ && style == style_ && wrapWidth == wrapWidth_) {
        return;
    }
    text_ = text;
    style_ = style;
    wrapWidth_ = wrapWidth;
    layoutValid_ = false;
    textureValid_ = false;
}

void TextLabel::ShowFirstCharacters(long count) {
    // Negative counts all become -1, so going from -1 to -5 does not redo the picture.
    count = std::max(count, -1L);
    if (count != shownCharacters_) {
        shownCharacters_ = count;
        textureValid_ = false;
    }
}

const TextLayout& TextLabel::Layout() {
    if (!layoutValid_) {
        layout_ = LayoutText(text_, style_, wrapWidth_);
        layoutValid_ = true;
    }
    return layout_;
}

float TextLabel::PreferredWidth() {
    return Layout().widestLine;
}

void TextLabel::Rasterize(Renderer& renderer) {
    const TextLayout& layout = Layout();
    texture_.reset();
    textureOwner_ = &renderer;
    // Set before the early return, so a text without glyphs is not tried again on each Draw; the
    // null texture makes Draw stop.
    textureValid_ = true;
    if (layout.glyphs.empty()) {
        return;
    }
    // Glyphs may reach a little outside their advance box (italics, accents).
    padding_ = std::max(2, style_.size / 8);
    // The bitmap covers the inked span only: a short line in a wide box costs no empty pixels.
    float inkLeft = layout.width;
    float inkRight = 0;
    for (const TextLine& line : layout.lines) {
        if (line.width > 0) {
            inkLeft = std::min(inkLeft, line.left);
            inkRight = std::max(inkRight, line.left + line.width);
        }
    }
    // With blanks only, no line has visible width and the span would be inverted; it collapses to
    // zero and leaves just the padding.
    if (inkRight <= inkLeft) {
        inkLeft = inkRight = 0;
    }
    // Ink from 10.4 to 50.2 with padding 3 gives origin 7 and width 51 - 7 + 3 = 47.
    originX_ = static_cast<int>(std::floor(inkLeft)) - padding_;
    int width = static_cast<int>(std::ceil(inkRight)) - originX_ + padding_;
    int height = static_cast<int>(std::ceil(layout.height)) + 2 * padding_;
    // Beyond what any screen shows; a runaway text must not allocate without bound.
    constexpr int MAX_SIDE = 8192;
    width = std::min(width, MAX_SIDE);
    height = std::min(height, MAX_SIDE);
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    }
    GlyphCache& cache = GlyphCache::Instance();
    for (const PlacedGlyph& g : layout.glyphs) {
        if (g.codepoint == U' ' || g.codepoint == U'\n' || g.codepoint == U'\t') {
            continue;
        }
        // Hidden glyphs still counted towards the bitmap's size, so revealing more moves nothing.
        if (shownCharacters_ >= 0 && g.character >= static_cast<size_t>(shownCharacters_)) {
            continue;
        }
        const GlyphBitmap& bitmap = cache.Get(g.font, g.codepoint);
        int left = static_cast<int>(std::lround(g.x)) - originX_;
        // The baseline less the ascent is the top of the glyph's cell: baseline 20, ascent 18 and
        // padding 3 give row 5.
        int top = static_cast<int>(std::lround(g.baseline)) - TTF_FontAscent(g.font) + padding_;
        for (int y = 0; y < bitmap.height; ++y) {
            int ty = top + y;
            if (ty < 0 || ty >= height) {
                continue;
            }
            for (int x = 0; x < bitmap.width; ++x) {
                int tx = left + x;
                uint8_t a = bitmap.alpha[static_cast<size_t>(y * bitmap.width + x)];
                if (a == 0 || tx < 0 || tx >= width) {
                    continue;
                }
                uint8_t& d =
                    rgba[(static_cast<size_t>(ty) * static_cast<size_t>(width) + static_cast<size_t>(tx)) *
                             4 +
                         3];
                // Overlapping glyphs add coverage without passing 255: 128 over 128 gives 128 + 63
                // = 191.
                d = static_cast<uint8_t>(a + d * (255 - a) / 255);
            }
        }
    }
    texture_ = renderer.CreateTexture(width, height, rgba.data(), width * 4);
    ++Stats().labelsRendered;
}

void TextLabel::Draw(Renderer& renderer, const Rect& area, Color color) {
    if (!textureValid_ || textureOwner_ != &renderer) {
        Rasterize(renderer);
    }
    if (!texture_) {
        return;
    }
    const TextLayout& layout = Layout();
    // Share of the free space put before the text: a 120 wide layout centred in 200 starts at 40.
    // Lines are already aligned within the layout box.
    float fx = style_.horizontal == HorizontalAlign::Left     ? 0.0f
               : style_.horizontal == HorizontalAlign::Center ? 0.5f
                                                              : 1.0f;
    float fy = style_.vertical == VerticalAlign::Top      ? 0.0f
               : style_.vertical == VerticalAlign::Middle ? 0.5f
                                                          : 1.0f;
    // Whole pixels keep glyphs sharp.
    float x = std::floor(area.x + (area.width - layout.width) * fx) + static_cast<float>(originX_);
    // Takes back the padding above the text; originX_ already includes it on the left.
    float y = std::floor(area.y + (area.height - layout.height) * fy) - static_cast<float>(padding_);
    SpriteDraw d;
    d.dest = Rect{x, y, static_cast<float>(texture_->Width()), static_cast<float>(texture_->Height())};
    d.color = color;
    renderer.DrawSprite(*texture_, d);
}

} // namespace vz
