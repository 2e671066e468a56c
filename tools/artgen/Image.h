#pragma once

#include "Color.h"

#include <vector>

namespace artgen {

/// A premultiplied RGBA picture, y down, origin at the top left.
class Image {
public:
    Image() = default;
    Image(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Pixel& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const Pixel& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const std::vector<Pixel>& Pixels() const { return pixels_; }

    /// Source-over blend of a straight colour with extra coverage 0..1.
    void Blend(int x, int y, const Color& c, float coverage);
    /// Source-over of another image placed with its top left at (dx, dy), scaled in alpha by opacity.
    void Draw(const Image& src, int dx, int dy, float opacity = 1.0f);
    /// Fills everything with one colour.
    void Clear(const Color& c);

    Image Mirrored() const;
    /// Box-filtered reduction by an integer factor.
    Image Reduced(int factor) const;
    /// Bilinear resample to an exact size.
    Image Resized(int width, int height) const;
    /// The alpha channel blurred (three box passes ≈ gaussian), tinted with one colour.
    Image ShadowOf(const Color& tint, int radius) const;
    /// A silhouette of the alpha grown by radius pixels, in one colour: drawn under the picture it is
    /// an outline that follows every shape.
    Image OutlineOf(const Color& tint, float radius) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

} // namespace artgen
