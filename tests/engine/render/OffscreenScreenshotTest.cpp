/*
 * Drives real SDL renderers on headless windows and judges them by their pixels, read back
 * directly or from a saved PNG loaded again with SDL_image. It also covers placeholder pictures,
 * render targets, a window resize, the error given without a display, and image scaling. Each
 * rendering test opens its own window, but the environment variables belong to the whole process,
 * so the display test has to restore them.
 */
#include "engine/core/Log.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Window.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>

namespace vz {
namespace {

// Coarse counts instead of an exact picture, so that small differences in text rendering do not
// fail the test.
struct PixelStats {
    size_t distinctColours = 0;
    size_t magenta = 0;
    size_t nonBackground = 0;
};

// The surface must have 32 bits a pixel, because rows are read as uint32_t; the caller converts
// the PNG first. The background is given as 0xRRGGBB.
PixelStats Measure(const SDL_Surface* s, uint32_t background) {
    PixelStats stats;
    std::set<uint32_t> colours;
    for (int y = 0; y < s->h; ++y) {
        // The pitch is in bytes and may be larger than the width times 4, so the row offset is
        // applied to a byte pointer before the cast.
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            uint8_t r, g, b;
            SDL_GetRGB(row[x], s->format, &r, &g, &b);
            uint32_t c = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
            colours.insert(c);
            stats.magenta += (r == 255 && g == 0 && b == 255);
            stats.nonBackground += c != background;
        }
    }
    stats.distinctColours = colours.size();
    return stats;
}

TEST(OffscreenScreenshot, DrawsRealPixelsAndWritesAScaledPng) {
    WindowOptions options;
    options.width = 320;
    options.height = 180;
    options.headless = true;
    Window::Result opened = Window::Create(options);
    ASSERT_TRUE(opened.window) << opened.error;
    auto renderer = SdlRenderer::Create(*opened.window);
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->OutputSize(), (PixelRect{0, 0, 320, 180}));

    Log::Capture capture;
    auto missing = renderer->LoadTexture("no/such/picture.png");
    EXPECT_TRUE(missing->IsPlaceholder());
    // The second request gives back the same placeholder and adds no log line, so a failed load is
    // remembered too.
    EXPECT_EQ(renderer->LoadTexture("no/such/picture.png"), missing);
    EXPECT_TRUE(capture.Contains({"no/such/picture.png"}));
    EXPECT_EQ(capture.Lines().size(), 1u);

    std::vector<uint8_t> green(16 * 16 * 4);
    // Red and blue stay 0 from the vector's zero fill, leaving an opaque green of 200.
    for (size_t i = 0; i < green.size(); i += 4) {
        green[i + 1] = 200;
        green[i + 3] = 255;
    }
    auto tile = renderer->CreateTexture(16, 16, green.data(), 16 * 4);

    renderer->Clear(Color{0.1f, 0.1f, 0.2f, 1});
    SpriteDraw d;
    d.dest = Rect{10, 10, 64, 64};
    renderer->DrawSprite(*missing, d);
    d.dest = Rect{100, 20, 48, 96};
    d.color = Color{1, 1, 1, 0.5f};
    d.flipX = true;
    renderer->DrawSprite(*tile, d);
    renderer->DrawNineSlice(*tile, Rect{160, 100, 150, 60}, NineSliceBorders{4, 4, 4, 4});
    TextLabel label;
    label.Set("テスト", TextStyle{}, 0);
    label.Draw(*renderer, Rect{10, 120, 140, 40});

    std::filesystem::path file = std::filesystem::temp_directory_path() / "vz_render_test" / "shot.png";
    // A shot left over from an earlier run could otherwise pass for a new one. The folder is not
    // created here, so SaveScreenshot has to cope with its absence.
    std::filesystem::remove(file);
    ASSERT_TRUE(SaveScreenshot(*renderer, file, 2));
    renderer->Present();

    SDL_Surface* png = IMG_Load(file.c_str());
    ASSERT_TRUE(png);
    // SDL's RGB888 format takes 32 bits a pixel with one byte unused, which is what Measure needs.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGB888, 0);
    EXPECT_EQ(rgb->w, 640);
    EXPECT_EQ(rgb->h, 360);
    // The clear colour in bytes: 0.1 of 255 is 25.5, rounded to 0x1A, and 0.2 of 255 is 51, or
    // 0x33.
    PixelStats stats = Measure(rgb, 0x1A1A33);
    EXPECT_GT(stats.distinctColours, 10u);      // background, checker, tint, text anti-aliasing
    EXPECT_GE(stats.magenta, 4u * 32 * 32 * 2); // half of the 64x64 checker, doubled
    // The two sprites and the nine-slice cover 4096 + 4608 + 9000 = 17704 pixels, or 70816 when
    // doubled both ways. That is well above the 23040 asked for, even without the text.
    EXPECT_GT(stats.nonBackground, 640u * 360 / 10);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(png);
}

TEST(OffscreenScreenshot, ReadsTheWindowWhileARenderTargetIsBound) {
    WindowOptions options;
    options.width = 64;
    options.height = 32;
    options.headless = true;
    Window::Result opened = Window::Create(options);
    ASSERT_TRUE(opened.window);
    auto renderer = SdlRenderer::Create(*opened.window);
    renderer->Clear(Color{1, 0, 0, 1});
    auto target = renderer->CreateRenderTarget(8, 8);
    renderer->SetRenderTarget(target);
    renderer->Clear(Color{0, 0, 1, 1});
    PixelImage image = renderer->ReadPixels();
    ASSERT_EQ(image.width, 64);
    EXPECT_EQ(image.rgba[0], 255); // the window's red, not the target's blue
    EXPECT_EQ(image.rgba[2], 0);
    // OutputSize follows the bound target, while ReadPixels above read the window.
    EXPECT_EQ(renderer->OutputSize().width, 8);
    renderer->SetRenderTarget(nullptr);

    // Any window size: the renderer follows a resize.
    opened.window->SetSize(200, 150);
    // Lets SDL work through its pending window events before the new size is used.
    SDL_PumpEvents();
    renderer->Clear(Color::White());
    EXPECT_EQ(renderer->OutputSize(), (PixelRect{0, 0, 200, 150}));
    EXPECT_EQ(renderer->ReadPixels().height, 150);
}

TEST(WindowCreation, WithoutADisplayGivesOneClearLine) {
    // Only for this test: no display of any kind, and no driver forced by the environment.
    struct Saved {
        const char* name;
        // Empty optional means the variable was not set, which is different from being set to an
        // empty string.
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        // The value is copied before unsetenv, since the pointer from getenv may not outlive a
        // change to the environment.
        saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
        unsetenv(name);
    }
    Window::Result result = Window::Create(WindowOptions{});
    // Restored before the headless window below is created and before other tests read the same
    // variables. Those that were not set stay unset.
    for (const Saved& s : saved) {
        if (s.value) {
            setenv(s.name, s.value->c_str(), 1);
        }
    }
    EXPECT_FALSE(result.window);
    EXPECT_EQ(result.error, "No display found: set DISPLAY, or run with --headless");

    WindowOptions headless;
    headless.headless = true;
    EXPECT_TRUE(Window::Create(headless).window); // and headless still works afterwards
}

TEST(Screenshot, ScalesByWholeNumbers) {
    PixelImage image{2, 1, {1, 2, 3, 4, 5, 6, 7, 8}};
    PixelImage big = ScaleImage(image, 3);
    ASSERT_EQ(big.width, 6);
    ASSERT_EQ(big.height, 3);
    for (int y = 0; y < 3; ++y) {
        // A row is 6 pixels of 4 bytes, so 24. Columns 2 and 3 lie on either side of the seam: the
        // last copy of the first pixel (red 1) and the first copy of the second (red 5).
        EXPECT_EQ(big.rgba[static_cast<size_t>(y * 24 + 2 * 4)], 1);
        EXPECT_EQ(big.rgba[static_cast<size_t>(y * 24 + 3 * 4)], 5);
    }
    // A picture without pixels is refused with false.
    EXPECT_FALSE(SavePng(PixelImage{}, std::filesystem::temp_directory_path() / "vz_empty.png"));
}

} // namespace
} // namespace vz
