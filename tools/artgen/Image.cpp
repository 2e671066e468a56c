/*
 * Holds the pixel work on premultiplied pictures: blending, compositing, scaling, and deriving
 * shadow and outline layers from the alpha channel. Straight colours are multiplied by their alpha
 * on the way in, and from then on the channels are mixed without dividing it out again. The
 * scaling, mirroring, shadow and outline methods leave their source alone and return a new
 * picture, while Blend, Draw and Clear change the picture in place.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

// Adding 0.5 before the cut rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128. The clamp
// keeps small float overshoots from wrapping round in the byte.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// One horizontal then vertical box pass over a float plane.
void BoxBlur(std::vector<float>& plane, int w, int h, int r) {
    std::vector<float> tmp(plane.size());
    const float norm = 1.0f / static_cast<float>(2 * r + 1);
    for (int y = 0; y < h; ++y) {
        // A running sum over 2r + 1 samples: each step adds the sample entering on the right and
        // drops the one leaving on the left, so the cost per pixel does not grow with r.
        float acc = 0;
        const float* row = &plane[static_cast<size_t>(y) * w];
        for (int x = -r; x <= r; ++x)
            acc += row[std::clamp(x, 0, w - 1)];
        for (int x = 0; x < w; ++x) {
            tmp[static_cast<size_t>(y) * w + x] = acc * norm;
            // Both indices are clamped like those of the starting sum, so border samples count
            // repeatedly. With r = 2 the sum at x = 0 holds row[0] three times, and the step to x
            // = 1 drops one of them and adds row[3].
            acc += row[std::min(x + r + 1, w - 1)] - row[std::max(x - r, 0)];
        }
    }
    for (int x = 0; x < w; ++x) {
        float acc = 0;
        for (int y = -r; y <= r; ++y)
            acc += tmp[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + x];
        for (int y = 0; y < h; ++y) {
            plane[static_cast<size_t>(y) * w + x] = acc * norm;
            acc += tmp[static_cast<size_t>(std::min(y + r + 1, h - 1)) * w + x] -
                   tmp[static_cast<size_t>(std::max(y - r, 0)) * w + x];
        }
    }
}

} // namespace

Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

// Pixels outside the picture are ignored, so callers may draw shapes that run over the edge.
void Image::Blend(int x, int y, const Color& c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f)
        return;
    Pixel& d = At(x, y);
    const float k = 1.0f - a;
    // The incoming colour is straight and is multiplied by its alpha here; the stored one already
    // is. Half-covered white over opaque black gives 0.5 + 0 × 0.5, stored as 128, and alpha stays
    // 255.
    d.r = ToByte(c.r * a + d.r / 255.0f * k);
    d.g = ToByte(c.g * a + d.g / 255.0f * k);
    d.b = ToByte(c.b * a + d.b / 255.0f * k);
    d.a = ToByte(a + d.a / 255.0f * k);
}

void Image::Draw(const Image& src, int dx, int dy, float opacity) {
    // The loop covers just the overlap of both pictures. With dx = -3 it starts at column 0 here
    // and reads column 3 of src.
    const int x0 = std::max(0, dx), y0 = std::max(0, dy);
    const int x1 = std::min(width_, dx + src.width_), y1 = std::min(height_, dy + src.height_);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Pixel& s = src.At(x - dx, y - dy);
            if (s.a == 0)
                continue;
            Pixel& d = At(x, y);
            const float o = opacity / 255.0f;
            const float k = 1.0f - s.a * o;
            // The source is premultiplied, so its colour is scaled by opacity alone; multiplying
            // by s.a again would darken soft edges.
            d.r = ToByte(s.r * o + d.r / 255.0f * k);
            d.g = ToByte(s.g * o + d.g / 255.0f * k);
            d.b = ToByte(s.b * o + d.b / 255.0f * k);
            d.a = ToByte(s.a * o + d.a / 255.0f * k);
        }
    }
}

void Image::Clear(const Color& c) {
    // Replaces the pixels instead of blending, so a translucent colour leaves a translucent
    // picture.
    const Pixel p{ToByte(c.r * c.a), ToByte(c.g * c.a), ToByte(c.b * c.a), ToByte(c.a)};
    std::fill(pixels_.begin(), pixels_.end(), p);
}

Image Image::Mirrored() const {
    Image out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            out.At(x, y) = At(width_ - 1 - x, y);
    return out;
}

Image Image::Reduced(int factor) const {
    // Integer division drops leftover columns and rows: 163 pixels at factor 4 give 40, and the
    // last 3 are not read. The factor must be at least 1.
    Image out(width_ / factor, height_ / factor);
    const float n = static_cast<float>(factor * factor);
    for (int y = 0; y < out.height_; ++y) {
        for (int x = 0; x < out.width_; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < factor; ++j) {
                for (int i = 0; i < factor; ++i) {
                    const Pixel& p = At(x * factor + i, y * factor + j);
                    // Averaging premultiplied values weights each colour by its alpha, so
                    // transparent pixels do not tint the edges.
                    r += p.r, g += p.g, b += p.b, a += p.a;
                }
            }
            out.At(x, y) = {static_cast<uint8_t>(r / n + 0.5f), static_cast<uint8_t>(g / n + 0.5f),
                            static_cast<uint8_t>(b / n + 0.5f), static_cast<uint8_t>(a / n + 0.5f)};
        }
    }
    return out;
}

Image Image::Resized(int width, int height) const {
    Image out(width, height);
    if (width_ == 0 || height_ == 0)
        return out;
    const float sx = static_cast<float>(width_) / static_cast<float>(width);
    const float sy = static_cast<float>(height_) / static_cast<float>(height);
    for (int y = 0; y < height; ++y) {
        // Maps pixel centres to pixel centres. From 4 rows to 2, row 0 reads position 0.5 × 2 −
        // 0.5 = 0.5, an even mix of rows 0 and 1. Just two rows are mixed, so a stronger reduction
        // skips some.
        const float fy = std::clamp((static_cast<float>(y) + 0.5f) * sy - 0.5f, 0.0f, height_ - 1.0f);
        const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, height_ - 1);
        const float ty = fy - static_cast<float>(y0);
        for (int x = 0; x < width; ++x) {
            const float fx = std::clamp((static_cast<float>(x) + 0.5f) * sx - 0.5f, 0.0f, width_ - 1.0f);
            const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, width_ - 1);
            const float tx = fx - static_cast<float>(x0);
            auto lerp = [&](auto get) {
                const float top = get(At(x0, y0)) * (1 - tx) + get(At(x1, y0)) * tx;
                const float bottom = get(At(x0, y1)) * (1 - tx) + get(At(x1, y1)) * tx;
                return static_cast<uint8_t>(top * (1 - ty) + bottom * ty + 0.5f);
            };
            out.At(x, y) = {lerp([](const Pixel& p) { return static_cast<float>(p.r); }),
                            lerp([](const Pixel& p) { return static_cast<float>(p.g); }),
                            lerp([](const Pixel& p) { return static_cast<float>(p.b); }),
                            lerp([](const Pixel& p) { return static_cast<float>(p.a); })};
        }
    }
    return out;
}

Image Image::ShadowOf(const Color& tint, int radius) const {
    std::vector<float> plane(pixels_.size());
    for (size_t i = 0; i < plane.size(); ++i)
        plane[i] = pixels_[i].a / 255.0f;
    // Three passes of radius r spread the alpha by 3r pixels in total: radius 14 gives r = 4 and a
    // reach of 12. The result keeps the source size, so a shadow needs free margin in the picture.
    const int r = std::max(1, radius / 3);
    for (int pass = 0; pass < 3; ++pass)
        BoxBlur(plane, width_, height_, r);
    Image out(width_, height_);
    for (size_t i = 0; i < plane.size(); ++i) {
        const float a = plane[i] * tint.a;
        out.pixels_[i] = {ToByte(tint.r * a), ToByte(tint.g * a), ToByte(tint.b * a), ToByte(a)};
    }
    return out;
}

Image Image::OutlineOf(const Color& tint, float radius) const {
    const int r = static_cast<int>(std::ceil(radius));
    Image out(width_, height_);
    // Distance-weighted maximum over a disc keeps the grown edge anti-aliased.
    std::vector<std::pair<int, int>> offsets;
    std::vector<float> weights;
    for (int j = -r; j <= r; ++j) {
        for (int i = -r; i <= r; ++i) {
            const float d = std::sqrt(static_cast<float>(i * i + j * j));
            // Full weight up to radius − 0.5, fading to nothing at radius + 0.5. For radius 2.2
            // the offset (1, 1) weighs 1, (2, 0) weighs 0.7 and (3, 0) is dropped.
            const float w = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
            if (w > 0)
                offsets.emplace_back(i, j), weights.push_back(w);
        }
    }
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            float best = 0;
            // Nothing can exceed full coverage, so the search stops there; inside solid shapes
            // this saves most of the work.
            for (size_t k = 0; k < offsets.size() && best < 1.0f; ++k) {
                const int sx = x + offsets[k].first, sy = y + offsets[k].second;
                if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_)
                    continue;
                best = std::max(best, At(sx, sy).a / 255.0f * weights[k]);
            }
            const float a = best * tint.a;
            out.At(x, y) = {ToByte(tint.r * a), ToByte(tint.g * a), ToByte(tint.b * a), ToByte(a)};
        }
    }
    return out;
}

} // namespace artgen
