/*
 * Loads the Gallery scene in a headless window, checks that its widgets and cameras are present,
 * and renders it to image files. The first picture is read back and its colours are counted, which
 * tells a drawn screen from a blank one without comparing against a reference image. Component
 * registration and the resource root must be in place before the load, and the stage must be
 * attached before the frames that produce screenshots.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderStage.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiOverlay.h"

namespace vz {
namespace {

// The built asset folder has the generated pictures; the source folder has at least the scene.
std::filesystem::path AssetRoot() {
    const std::filesystem::path built = std::filesystem::path(VZ_BINARY_DIR) / "assets";
    // Tests for the scene file itself, because a built folder may exist without it.
    return std::filesystem::exists(built / "scenes" / "Gallery.json")
               ? built
               : std::filesystem::path(VZ_SOURCE_DIR) / "assets";
}

TEST(GalleryScreenshot, TheGalleryLoadsHeadlessAndDrawsARealPicture) {
    Engine engine;
    RegisterRenderComponents();
    RegisterUiComponents();
    Resources::SetRoot(AssetRoot());

    WindowOptions options;
    options.headless = true;
    Window::Result opened = Window::Create(options);
    ASSERT_TRUE(opened.window) << opened.error;
    auto renderer = SdlRenderer::Create(*opened.window);
    ASSERT_TRUE(renderer);
    // Declared after the engine, window and renderer, so it is destroyed before them.
    RenderStage stage(*renderer);
    stage.Attach(engine);
    InstallUiOverlay(stage);

    {
        // The scope limits the capture to loading; later log lines are not examined.
        Log::Capture capture;
        ASSERT_TRUE(engine.scenes().LoadScene("Gallery"));
        EXPECT_FALSE(capture.Contains({"Gallery.json"})) << "the scene file has no bad data";
    }
    GameObject* canvas = GameObject::Find("GalleryCanvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_GE(canvas->GetComponentsInChildren<Button>().size(), 10u);
    EXPECT_EQ(canvas->GetComponentsInChildren<Toggle>().size(), 1u);
    EXPECT_EQ(canvas->GetComponentsInChildren<Dropdown>().size(), 1u);
    EXPECT_EQ(canvas->GetComponentsInChildren<InputField>().size(), 2u);
    EXPECT_EQ(canvas->GetComponentsInChildren<ScrollRect>().size(), 1u);
    EXPECT_GE(canvas->GetComponentsInChildren<LayoutGroup>().size(), 3u);
    EXPECT_EQ(Camera::All().size(), 2u);
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_NE(Camera::main()->gameObject().GetComponent<ImageEffect>(), nullptr);
    EXPECT_EQ(canvas->FindChild("Widgets/IdField")->GetComponent<InputField>()->text(), "11010519491231002X");

    engine.Run(0.1);
    const std::filesystem::path file = std::filesystem::path(VZ_BINARY_DIR) / "screenshots" / "Gallery.png";
    // Removes the result of an earlier run, so the picture read below must come from this one.
    std::filesystem::remove(file);
    bool saved = false;
    // The request is carried out during the next step, which also runs the callback; saved is
    // therefore valid after Step and not before.
    stage.RequestScreenshot(file, 1, [&](bool ok) { saved = ok; });
    engine.Step(1.0 / 60);
    ASSERT_TRUE(saved);

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr);
    // A fixed 32-bit layout lets one integer stand for one pixel, whatever format the file was
    // loaded in.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 1280);
    EXPECT_EQ(shot->h, 720);
    std::unordered_map<uint32_t, size_t> counts;
    for (int y = 0; y < shot->h; ++y) {
        const auto* row =
            static_cast<const uint32_t*>(shot->pixels) + static_cast<size_t>(y) * (shot->pitch / 4);
        for (int x = 0; x < shot->w; ++x) {
            // Forces the top byte, which is alpha on little-endian machines, so that pixels
            // differing just in alpha count as one colour.
            ++counts[row[x] | 0xFF000000u];
        }
    }
    SDL_FreeSurface(shot);
    size_t largest = 0;
    for (const auto& [colour, n] : counts) {
        largest = std::max(largest, n);
    }
    EXPECT_GT(counts.size(), 200u) << "panels, text and sprites give many colours";
    // A third of the 921600 pixels is 307200; a blank or nearly blank frame exceeds that with its
    // background alone.
    EXPECT_LT(largest, static_cast<size_t>(1280 * 720 / 3))
        << "no single colour covers a third of the screen";

    // A field in the middle of an IME composition, for a look at it.
    auto* name = canvas->FindChild("Widgets/NameField")->GetComponent<InputField>();
    // The field is activated before it receives text and composition events.
    name->ActivateInputField();
    name->OnTextInput("王");
    name->OnComposition("xiaoming");
    engine.Step(1.0 / 60);
    // Reset because the first screenshot left it true, which would hide a failure of the second.
    saved = false;
    stage.RequestScreenshot(file.parent_path() / "GalleryEditing.png", 1, [&](bool ok) { saved = ok; });
    engine.Step(1.0 / 60);
    EXPECT_TRUE(saved);
    // The composition is still open, so text() returns the committed character without the letters
    // being composed.
    EXPECT_EQ(name->text(), "王");
}

} // namespace
} // namespace vz
