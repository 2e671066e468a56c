#include <gtest/gtest.h>

#include "engine/input/PointerScale.h"

namespace vz {
namespace {

TEST(PointerScale, MapsWindowPointsToDrawablePixels) {
    struct Case {
        WindowSize points, pixels;
        float x, y, px, py;
    };
    const Case cases[] = {
        {{640, 360}, {1280, 720}, 320, 180, 640, 360}, // a 2× HiDPI screen
        {{640, 360}, {1280, 720}, 639, 359, 1278, 718},
        {{1280, 720}, {1280, 720}, 320, 180, 320, 180},  // an ordinary screen (and Xvfb)
        {{1000, 800}, {1500, 1200}, 100, 400, 150, 600}, // 1.5×, a fractional scaling
        {{0, 0}, {1280, 720}, 10, 20, 10, 20},           // a window not measured yet
    };
    for (const Case& c : cases) {
        const PointerScale s = PointerScale::Between(c.points, c.pixels);
        EXPECT_FLOAT_EQ(s.PixelX(c.x), c.px) << c.points.width << " → " << c.pixels.width;
        EXPECT_FLOAT_EQ(s.PixelY(c.y), c.py) << c.points.height << " → " << c.pixels.height;
    }
}

} // namespace
} // namespace vz
