#pragma once

#include "Image.h"
#include "Path.h"

#include <functional>

namespace artgen {

/// What fills a shape: one colour, a gradient or a function of the pixel position.
struct Paint {
    enum class Kind { Solid, Linear, Radial, Custom };
    Kind kind = Kind::Solid;
    Color c0, c1;
    Vec2 p0, p1; // linear: from p0 to p1; radial: centre p0, p1.x = radius
    std::function<Color(float, float)> custom;

    Paint(const Color& c) : c0(c) {} // NOLINT: a colour is the common paint
    static Paint Linear(Vec2 from, const Color& a, Vec2 to, const Color& b);
    static Paint Radial(Vec2 centre, float radius, const Color& inner, const Color& outer);
    static Paint Custom(std::function<Color(float, float)> fn);
    Color At(float x, float y) const;
};

/// Anti-aliased drawing of paths onto an image through a current transform.
class Canvas {
public:
    explicit Canvas(Image& image) : image_(image) {}

    Image& Target() { return image_; }
    void SetTransform(const Affine& m) { transform_ = m; }
    const Affine& Transform() const { return transform_; }

    /// Non-zero fill with exact area coverage; overlapping contours of one path are a union.
    void Fill(const Path& path, const Paint& paint, float opacity = 1.0f);
    void Stroke(const std::vector<Vec2>& points, float width, const Paint& paint, float opacity = 1.0f);

private:
    Image& image_;
    Affine transform_;
};

} // namespace artgen
