/*
 * Renders a white wall larger than the view through a real SDL renderer, first with an ImageEffect
 * on the camera and then without, and compares the brightness of the middle and the corners. The
 * wall's picture is written to a temporary folder set as the resource root, from which the sprite
 * finds it by name.
 */
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/RenderStage.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

// The mean of red, green and blue, 0 to 255, without alpha. The point must lie inside the image,
// as nothing here checks it.
int Brightness(const PixelImage& image, int x, int y) {
    const uint8_t* p = &image.rgba[static_cast<size_t>((y * image.width + x) * 4)];
    return (p[0] + p[1] + p[2]) / 3;
}

TEST(OffscreenEffect, VignetteDarkensTheCornersAndLeavesTheMiddle) {
    test::TempDir dir;
    Resources::SetRoot(dir.path());
    PixelImage white{64, 64, std::vector<uint8_t>(64 * 64 * 4, 255)};
    ASSERT_TRUE(SavePng(white, dir / "white.png"));

    WindowOptions options;
    options.width = 320;
    options.height = 180;
    options.headless = true;
    Window::Result opened = Window::Create(options);
    ASSERT_TRUE(opened.window) << opened.error;
    auto renderer = SdlRenderer::Create(*opened.window);
    ASSERT_TRUE(renderer);

    Engine engine;
    RenderStage stage(*renderer);
    stage.Attach(engine);
    GameObject* eye = GameObject::Create("Main Camera");
    auto* camera = eye->AddComponent<Camera>();
    auto* effect = eye->AddComponent<ImageEffect>();
    effect->intensity = 0.7f;
    effect->blur = 0.8f;
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().SetLocalScale({50, 50, 1}); // far larger than the view
    wall->AddComponent<SpriteRenderer>()->SetSprite("white");

    bool written = false;
    // The callback sets a local by reference, and the flag is checked right after one Step, so the
    // screenshot must be finished within that frame.
    stage.RequestScreenshot(dir / "effect.png", 1, [&](bool ok) { written = ok; });
    engine.Step(1.0 / 60);
    EXPECT_TRUE(written);
    // Read again from a frame drawn the same way.
    engine.Step(1.0 / 60);
    // SDL does not promise the window's contents after a present, so the scene is drawn once more,
    // without a Step, before the pixels are read.
    renderer->SetRenderTarget(nullptr);
    stage.world().Render(*renderer);
    PixelImage image = renderer->ReadPixels();
    ASSERT_EQ(image.width, 320);
    EXPECT_GT(Brightness(image, 160, 90), 240);
    EXPECT_LT(Brightness(image, 2, 2), 160);
    EXPECT_LT(Brightness(image, 317, 177), 160);

    effect->SetEnabled(false);
    // With a black background a bright corner can only come from the wall. This shows that the
    // wall reaches the corners and that the effect was what darkened them before.
    camera->backgroundColor = Color::Black();
    stage.world().Render(*renderer);
    image = renderer->ReadPixels();
    EXPECT_GT(Brightness(image, 2, 2), 250);
}

} // namespace
} // namespace vz
