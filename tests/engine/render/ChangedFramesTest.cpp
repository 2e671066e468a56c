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

// Both the bounds given to CompareFrames and the size of the headless window, so expected regions
// can be written in the same coordinates in all the tests.
constexpr PixelRect SCREEN{0, 0, 320, 180};

// Builds a recorded sprite call without a renderer. The texture is just a number that tells
// pictures apart; everything not set here keeps its default, so two calls with equal arguments
// compare as the same drawing.
RecordedDraw Sprite(float x, float y, float w, float h, uint64_t texture = 1) {
    RecordedDraw d;
    d.draw.dest = Rect{x, y, w, h};
    d.texture = texture;
    return d;
}

// Each case compares a list of calls with an earlier frame and expects nothing, a region or a full
// repaint. A region is the union of the old and new bounds of what changed, one pixel wider on
// each side. For the sprite moved from x 10 to 30 the union runs from 10 to 50, so the region
// starts at 9 and is 42 wide.
TEST(CompareFrames, RepaintsOnlyWhatTheChangedCallsTouch) {
    RecordedDraw clear;
    clear.kind = RecordedDraw::Kind::Clear;
    RecordedDraw target;
    target.kind = RecordedDraw::Kind::Target;
    target.texture = 9;
    RecordedDraw clipped = Sprite(100, 100, 50, 50);
    clipped.hasClip = true;
    // The margin is added before the clip cuts: 99 to 151 is cut at 110, which leaves 11 pixels,
    // not 12.
    clipped.clip = PixelRect{0, 0, 110, 110};
    RecordedDraw turned = Sprite(100, 100, 20, 10);
    // Turned a quarter about its centre (110, 105), the 20 x 10 sprite covers x 105 to 115 and y
    // 95 to 115. With the margin that gives {104, 94, 12, 22}.
    turned.draw.rotationDegrees = 90;
    turned.draw.pivot = Vec2{0.5f, 0.5f};
    RecordedDraw faded = Sprite(10, 10, 20, 20);
    faded.draw.color.a = 0.5f;

    const std::vector<RecordedDraw> base = {clear, Sprite(0, 0, 320, 180, 2), Sprite(10, 10, 20, 20)};
    // The earlier frame for the two-part case. The sprite at (150, 90) stays the same between two
    // that move, so the changes must not be joined into one part.
    const std::vector<RecordedDraw> apart = {clear, Sprite(0, 0, 320, 180, 2), Sprite(10, 10, 20, 20),
                                             Sprite(150, 90, 10, 10), Sprite(280, 150, 20, 20)};
    struct Case {
        const char* what;
        std::vector<RecordedDraw> now;
        Repaint::Kind kind;
        PixelRect region;
        // Left empty when one part equal to `region` is expected. A case that fills it is also
        // compared with `apart` instead of `base`, and its `region` is then the box around all the
        // parts: 9 to 302 across gives 293.
        std::vector<PixelRect> parts = {};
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
        {"two sprites far apart changed, the calls between alike: two parts",
         {clear, Sprite(0, 0, 320, 180, 2), Sprite(12, 10, 20, 20), Sprite(150, 90, 10, 10),
          Sprite(281, 150, 20, 20)},
         Repaint::Kind::Region,
         {9, 9, 293, 162},
         {{9, 9, 24, 22}, {279, 149, 23, 22}}},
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
        const Repaint r = CompareFrames(c.parts.empty() ? base : apart, c.now, SCREEN);
        EXPECT_EQ(r.kind, c.kind) << c.what;
        if (c.kind == Repaint::Kind::Region) {
            EXPECT_EQ(r.region, c.region) << c.what;
            EXPECT_EQ(r.parts, c.parts.empty() ? std::vector<PixelRect>{c.region} : c.parts) << c.what;
        }
    }
}

TEST(MeasureCover, SkipsClearBlocksCopiesSolidOnesAndMergesRowsAlike) {
    // 8 x 4 pixels in blocks of 2: the left half clear, then a solid column pair, then a half-clear pair.
    std::vector<uint8_t> alpha(8 * 4, 0);
    for (int y = 0; y < 4; ++y) {
        // Columns 4 and 5 are opaque and 6 is opaque beside a clear 7, so the last block is Mixed.
        // The clear left half must yield no piece at all.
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
    // Five by three pixels leave a last block column one pixel wide and a last block row one pixel
    // high; they must still count towards full cover.
    EXPECT_TRUE(AllSolid(MeasureCover(solid.data(), 5, 3, 5, 1, 2), 5, 3)) << "edge blocks smaller than 2";
}

// Opens a window with no visible screen. On failure the window is null and `error` says why, so
// callers assert on it before they use it.
Window::Result HeadlessScreen() {
    WindowOptions options;
    options.width = SCREEN.width;
    options.height = SCREEN.height;
    options.headless = true;
    return Window::Create(options);
}

// Pixels of the window after a frame, as 0xRRGGBB.
uint32_t PixelAt(SdlRenderer& r, int x, int y) {
    // Reads the whole picture back on every call, four bytes a pixel with rows packed tightly; the
    // alpha byte is dropped.
    const PixelImage image = r.ReadPixels();
    const uint8_t* p = &image.rgba[static_cast<size_t>((y * image.width + x) * 4)];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

// Draws one sprite at x 20 twice and then at x 100. The second frame must be skipped, and the
// third must both erase the old place and blend the new one correctly. The union 20 to 140 by 20
// to 60, widened by a pixel, gives {19, 19, 122, 42}.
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
            // Columns 4 to 19 are opaque and 20 to 35 half transparent; the four-pixel border
            // stays at alpha 0.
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
    // With the sprite at x 100, screen column 110 is picture column 10 (opaque), 130 is column 30
    // (blended) and 102 is column 2 (border).
    EXPECT_EQ(PixelAt(*renderer, 110, 30), 0xff0000u) << "the opaque half";
    // The background has no red, so the shift leaves 255 × 128 / 255 = 128, or 0x80; one step
    // either way allows for rounding in the blend.
    EXPECT_NEAR(PixelAt(*renderer, 130, 30) >> 16, 0x80u, 1) << "the blended half";
    EXPECT_EQ(PixelAt(*renderer, 102, 30), 0x0000ffu) << "the clear border";
}

// A small opaque picture with a soft edge, and a translucent 8 x 8 veil drawn stretched over the screen.
struct VeiledScene {
    std::shared_ptr<Texture> marker;
    std::shared_ptr<Texture> veil;

    explicit VeiledScene(Renderer& r) {
        std::vector<uint8_t> rgba(24 * 24 * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = 250;
            rgba[i + 1] = 200;
            rgba[i + 3] = (i / 4) % 24 < 3 ? 100 : 255;
        }
        marker = r.CreateTexture(24, 24, rgba.data(), 24 * 4);
        std::vector<uint8_t> dim(8 * 8 * 4);
        for (size_t i = 0; i < dim.size(); i += 4) {
            dim[i + 2] = 40;
            // Alpha climbs from 120 to 183 over the 64 pixels, so a part of the stretched veil
            // painted from the wrong place would show.
            dim[i + 3] = static_cast<uint8_t>(120 + i / 4);
        }
        veil = r.CreateTexture(8, 8, dim.data(), 8 * 4);
    }
    // The markers under the veil at `x` (one moves, one stays), a label over it at `labelX`.
    void Draw(Renderer& r, float x, float labelX) const {
        r.Clear(Color{0.3f, 0.5f, 0.3f, 1});
        SpriteDraw d;
        d.dest = Rect{x, 30, 24, 24};
        r.DrawSprite(*marker, d);
        // Drawn at one and a half times its size, so a scaled picture also lies under the veil.
        d.dest = Rect{250, 120, 36, 36}; // scaled
        r.DrawSprite(*marker, d);
        SpriteDraw v;
        v.dest = Rect{0, 0, 320, 180};
        r.DrawSprite(*veil, v);
        d.dest = Rect{labelX, 100, 24, 24};
        r.DrawSprite(*marker, d);
    }
};

// Runs five frames and then draws the last one again from scratch; the two pictures must agree
// byte for byte. The first frame is drawn whole, the second is skipped as unchanged, and the other
// three are partial.
TEST(SoftwareFrames, PartsRepaintedUnderAndOverAVeilMatchTheFrameDrawnWhole) {
    Window::Result opened = HeadlessScreen();
    ASSERT_TRUE(opened.window) << opened.error;
    auto renderer = SdlRenderer::Create(*opened.window, RendererChoice::Software);
    ASSERT_TRUE(renderer);
    const VeiledScene scene(*renderer);
    struct Step {
        float x, labelX;
    };
    // The first frame composes the layer, then a marker under the veil moves, then one over it, then
    // both, far apart; each frame repaints only its parts.
    const Step steps[] = {{20, 100}, {20, 100}, {40, 100}, {40, 130}, {200, 10}};
    for (const Step& s : steps) {
        renderer->BeginFrame();
        scene.Draw(*renderer, s.x, s.labelX);
        renderer->EndFrame(false);
    }
    EXPECT_EQ(renderer->Stats().framesPartial, 3u);
    EXPECT_EQ(renderer->Stats().framesSkipped, 1u);
    // The layer holds what lies under the veil together with the veil. It is composed in the first
    // frame and repainted when x goes from 20 to 40 and from 40 to 200. The fourth frame moves
    // only the label above it, so it leaves the layer alone.
    EXPECT_EQ(renderer->Stats().layerRepaints, 3u) << "composed once, then only where the moved marker was";
    const PixelImage partly = renderer->ReadPixels();

    // Without this the same calls would count as an unchanged frame and be skipped, and the partly
    // repainted picture would be compared with itself.
    renderer->MarkStale();
    renderer->BeginFrame();
    scene.Draw(*renderer, steps[4].x, steps[4].labelX);
    renderer->EndFrame(false);
    const PixelImage whole = renderer->ReadPixels();
    // Checked first, so a difference in size is reported as such and not as differing pixels.
    ASSERT_EQ(partly.rgba.size(), whole.rgba.size());
    EXPECT_TRUE(partly.rgba == whole.rgba) << "the repainted parts differ from the frame drawn whole";
}

TEST(SoftwareFrames, TheRenderStagePresentsOnlyTheRegionAFrameChanged) {
    Window::Result opened = HeadlessScreen();
    ASSERT_TRUE(opened.window) << opened.error;
    auto renderer = SdlRenderer::Create(*opened.window, RendererChoice::Software);
    ASSERT_TRUE(renderer);
    RenderStage stage(*renderer);
    // A screen-filling backdrop and a small marker, as a map under a bobbing page marker.
    float markerY = 40;
    // The overlay keeps a reference to `markerY`, so assigning to it between frames moves the
    // marker. The backdrop call is the same each time and therefore adds nothing to the changed
    // region.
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
    // The marker covered y 40 to 48 and now covers 42 to 50. The union with its margin runs from
    // 39 to 51, hence 12 high, while the width is 8 plus 2.
    EXPECT_EQ(renderer->Stats().lastPresented, (PixelRect{199, 39, 10, 12}))
        << "only where the marker was and is";
    stage.RenderFrame();
    EXPECT_EQ(stage.FramesSkipped(), 1u) << "nothing changed";
}

} // namespace
} // namespace vz
