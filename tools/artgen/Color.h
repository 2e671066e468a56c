#pragma once

#include <algorithm>
#include <cstdint>

namespace artgen {

/// Straight (not premultiplied) colour with float channels in 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    static constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) {
        return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
                static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
                alpha};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color Mix(const Color& o, float t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    /// Multiplies the colour channels: < 1 darkens, > 1 lightens.
    constexpr Color Shade(float k) const {
        return {std::clamp(r * k, 0.0f, 1.0f), std::clamp(g * k, 0.0f, 1.0f), std::clamp(b * k, 0.0f, 1.0f),
                a};
    }
    constexpr Color Lighten(float t) const { return Mix({1, 1, 1, a}, t); }
};

/// Premultiplied 8-bit pixel as stored in images.
struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

} // namespace artgen
