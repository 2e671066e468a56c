// Frames that draw only what changed: the comparison of two frames' drawing, the picture pieces a
// software blit skips or copies, the real software renderer repainting a moved sprite, and the real
// render stage presenting only that part.
#include "engine/render/Coverage.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderStage.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Window.h"

#include <gtest/gtest.h>

#include <vector>

namespace vz {
namespace {

constexpr PixelRect SCREEN{0, 0, 320, 180};

RecordedDraw Sprite(float x, float y, float w, float h, uint64_t texture = 1) {
    RecordedDraw d;
    d.draw.dest = Rect{x, y, w, h};
    d.texture = texture;
    return d;
}

TEST(CompareFrames, RepaintsOnlyWhatTheChangedCallsTouch) {
    RecordedDraw clear;
    clear.kind = RecordedDraw::Kind::Clear;
    RecordedDraw target;
    target.kind = RecordedDraw::Kind::Target;
    target.texture = 9;
    RecordedDraw clipped = Sprite(100, 100, 50, 50);
    clipped.hasClip = true;
    clipped.clip = PixelRect{0, 0, 110, 110};
    RecordedDraw turned = Sprite(100, 100, 20, 10);
    turned.draw.rotationDegrees = 90;
    turned.draw.pivot = Vec2{0.5f, 0.5f};
    RecordedDraw faded = Sprite(10, 10, 20, 20);
    faded.draw.color.a = 0.5f;

    const std::vector<RecordedDraw> base = {clear, Sprite(0, 0, 320, 180, 2), Sprite(10, 10, 20, 20)};
    struct Case {
        const char* what;
        std::vector<RecordedDraw> now;
        Repaint::Kind kind;
        PixelRect region;
    };
    const std::vector<Case> cases = {
        {"the same calls", base, Repaint::Kind::Nothing, {}},
        {"a sprite moved: where it was and where it is, a pixel wider",
         {clear, Sprite(0, 0, 320, 180, 2), Sprite(30, 10, 20, 20)},
         Repaint::Kind::Region,
         {9, 9, 42, 22}},
        {"a sprite faded in place",
         {clear, Sprite(0, 0, 320, 180, 2), faded},
         Repaint::Kind::Region,
         {9, 9, 22, 22}},
        {"a sprite added on top",
         {clear, Sprite(0, 0, 320, 180, 2), Sprite(10, 10, 20, 20), Sprite(200, 50, 8, 8)},
         Repaint::Kind::Region,
         {199, 49, 10, 10}},
        {"another picture at the same place",
         {clear, Sprite(0, 0, 320, 180, 2), Sprite(10, 10, 20, 20, 3)},
         Repaint::Kind::Region,
         {9, 9, 22, 22}},
        {"a clipped sprite counts only inside its clip",
         {clear, Sprite(0, 0, 320, 180, 2), Sprite(10, 10, 20, 20), clipped},
         Repaint::Kind::Region,
         {99, 99, 11, 11}},
        {"a turned sprite counts by its turned bounds",
         {clear, Sprite(0, 0, 320, 180, 2), Sprite(10, 10, 20, 20), turned},
         Repaint::Kind::Region,
         {104, 94, 12, 22}},
        {"a sprite moved off screen touches only where it was",
         {clear, Sprite(0, 0, 320, 180, 2), Sprite(400, 10, 20, 20)},
         Repaint::Kind::Region,
         {9, 9, 22, 22}},
        {"the backdrop changed",
         {clear, Sprite(0, 0, 320, 180, 4), Sprite(10, 10, 20, 20)},
         Repaint::Kind::Everything,
         {}},
        {"drawing into another target",
         {clear, target, Sprite(10, 10, 20, 20)},
         Repaint::Kind::Everything,
         {}},
    };
    for (const Case& c : cases) {
        const Repaint r = CompareFrames(base, c.now, SCREEN);
        EXPECT_EQ(r.kind, c.kind) << c.what;
        if (c.kind == Repaint::Kind::Region) {
            EXPECT_EQ(r.region, c.region) << c.what;
        }
    }
}

TEST(MeasureCover, SkipsClearBlocksCopiesSolidOnesAndMergesRowsAlike) {
    // 8 x 4 pixels in blocks of 2: the left half clear, then a solid column pair, then a half-clear pair.
    std::vector<uint8_t> alpha(8 * 4, 0);
    for (int y = 0; y < 4; ++y) {
        alpha[y * 8 + 4] = alpha[y * 8 + 5] = 255;
        alpha[y * 8 + 6] = 255;
    }
    const auto pieces = MeasureCover(alpha.data(), 8, 4, 8, 1, 2);
    ASSERT_EQ(pieces.size(), 2u) << "two runs, both block rows alike";
    EXPECT_EQ(pieces[0].rect, (PixelRect{4, 0, 2, 4}));
    EXPECT_EQ(pieces[0].cover, Cover::Solid);
    EXPECT_EQ(pieces[1].rect, (PixelRect{6, 0, 2, 4}));
    EXPECT_EQ(pieces[1].cover, Cover::Mixed);
    EXPECT_FALSE(AllSolid(pieces, 8, 4));

    const std::vector<uint8_t> clear(5 * 3, 0);
    EXPECT_TRUE(MeasureCover(clear.data(), 5, 3, 5, 1, 2).empty());
    const std::vector<uint8_t> solid(5 * 3, 255);
    EXPECT_TRUE(AllSolid(MeasureCover(solid.data(), 5, 3, 5, 1, 2), 5, 3)) << "edge blocks smaller than 2";
}

Window::Result HeadlessScreen() {
    WindowOptions options;
    options.width = SCREEN.width;
    options.height = SCREEN.height;
    options.headless = true;
    return Window::Create(options);
}

// Pixels of the window after a frame, as 0xRRGGBB.
uint32_t PixelAt(SdlRenderer& r, int x, int y) {
    const PixelImage image = r.ReadPixels();
    const uint8_t* p = &image.rgba[static_cast<size_t>((y * image.width + x) * 4)];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

TEST(SoftwareFrames, AnUnchangedFrameIsNotDrawnAndAMovedSpriteRepaintsItsRegion) {
    Window::Result opened = HeadlessScreen();
    ASSERT_TRUE(opened.window) << opened.error;
    auto renderer = SdlRenderer::Create(*opened.window, RendererChoice::Software);
    ASSERT_TRUE(renderer);
    // Half transparent red with a clear border, so blending, skipping and copying all take part.
    std::vector<uint8_t> rgba(40 * 40 * 4, 0);
    for (int y = 4; y < 36; ++y) {
        for (int x = 4; x < 36; ++x) {
            uint8_t* p = &rgba[static_cast<size_t>((y * 40 + x) * 4)];
            p[0] = 255;
            p[3] = x < 20 ? 255 : 128;
        }
    }
    auto sprite = renderer->CreateTexture(40, 40, rgba.data(), 40 * 4);
    auto frame = [&](float x) {
        renderer->BeginFrame();
        renderer->Clear(Color{0, 0, 1, 1});
        SpriteDraw d;
        d.dest = Rect{x, 20, 40, 40};
        renderer->DrawSprite(*sprite, d);
        return renderer->EndFrame(false);
    };
    EXPECT_TRUE(frame(20));
    EXPECT_FALSE(frame(20)) << "nothing changed";
    EXPECT_EQ(renderer->Stats().framesSkipped, 1u);
    EXPECT_TRUE(frame(100));
    EXPECT_EQ(renderer->Stats().framesPartial, 1u);
    EXPECT_EQ(renderer->Stats().lastRegion, (PixelRect{19, 19, 122, 42}));
    EXPECT_EQ(PixelAt(*renderer, 30, 30), 0x0000ffu) << "the old place is background again";
    EXPECT_EQ(PixelAt(*renderer, 110, 30), 0xff0000u) << "the opaque half";
    EXPECT_NEAR(PixelAt(*renderer, 130, 30) >> 16, 0x80u, 1) << "the blended half";
    EXPECT_EQ(PixelAt(*renderer, 102, 30), 0x0000ffu) << "the clear border";
}

TEST(SoftwareFrames, TheRenderStagePresentsOnlyTheRegionAFrameChanged) {
    Window::Result opened = HeadlessScreen();
    ASSERT_TRUE(opened.window) << opened.error;
    auto renderer = SdlRenderer::Create(*opened.window, RendererChoice::Software);
    ASSERT_TRUE(renderer);
    RenderStage stage(*renderer);
    // A screen-filling backdrop and a small marker, as a map under a bobbing page marker.
    float markerY = 40;
    stage.AddOverlay(0, [&](Renderer& r) {
        r.FillRect(Rect{0, 0, 320, 180}, Color{0.2f, 0.3f, 0.4f, 1}, BlendMode::None);
        r.FillRect(Rect{200, markerY, 8, 8}, Color{1, 1, 1, 1});
    });
    stage.RenderFrame();
    EXPECT_EQ(renderer->Stats().lastPresented, SCREEN) << "the first frame is shown whole";
    markerY = 42;
    stage.RenderFrame();
    EXPECT_EQ(stage.FramesPresented(), 2u);
    EXPECT_EQ(renderer->Stats().framesPartial, 1u);
    EXPECT_EQ(renderer->Stats().lastPresented, (PixelRect{199, 39, 10, 12})) << "only where the marker was and is";
    stage.RenderFrame();
    EXPECT_EQ(stage.FramesSkipped(), 1u) << "nothing changed";
}

} // namespace
} // namespace vz
