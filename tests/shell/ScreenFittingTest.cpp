/*
 * Checks how the view adapts to the window's shape: the viewport arithmetic and ratio helpers are
 * called directly, while the camera and screen ratio components run inside a live engine. The
 * engine tests follow one pattern: set the screen size, run one engine step, then read what the
 * components wrote. The screen size is set through static calls and so outlives a test's engine,
 * which is why two tests put back 1280x720 at the end.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiSystem.h"
#include "shell/CameraFitters.h"
#include "shell/GameComponents.h"
#include "shell/NonDestoryManager.h"
#include "shell/ScreensRecoder.h"
#include "state/CurrentState.h"
#include "support/BuiltGameFolders.h"

#include <utility>

namespace {

TEST(ScreenFitting, LetterboxViewportsForTheDesignAspect) {
    struct Case {
        int w, h;
        vz::Rect expected;
    };
    // Deliberately not a full-screen rect, so the 640x1136 case shows that a screen already in the
    // design shape gets the passed rect back.
    const vz::Rect unchanged{0.1f, 0.2f, 0.3f, 0.4f};
    // Expected values have two decimals: at 1280x720 the width is (640/1136)/(1280/720) = 0.317,
    // so 0.32, with (1 - 0.32)/2 = 0.34 on the left.
    for (const Case c : {Case{1280, 720, {0.34f, 0, 0.32f, 1}}, Case{640, 1136, unchanged},
                         Case{640, 1600, {0, 0.15f, 1, 0.71f}}}) {
        const vz::Rect r = CameraAspectComponents::Viewport(640, 1136, c.w, c.h, unchanged);
        EXPECT_NEAR(r.x, c.expected.x, 1e-6) << c.w << "x" << c.h;
        EXPECT_NEAR(r.y, c.expected.y, 1e-6);
        EXPECT_NEAR(r.width, c.expected.width, 1e-6);
        EXPECT_NEAR(r.height, c.expected.height, 1e-6);
    }
}

TEST(ScreenFitting, NarrowScreensWidenTheCameraAndResizesFitAgain) {
    vz::Engine engine;
    vz::Camera::SetScreenSize(1080, 2340);
    vz::GameObject* o = vz::GameObject::Create("Camera");
    auto* camera = o->AddComponent<vz::Camera>();
    o->AddComponent<CameraAspectComponents2>();
    // No step has run yet, so adding the component must already fit the camera.
    EXPECT_NEAR(camera->orthographicSize, 2340.0f / 1080.0f * 640 * 0.5f, 0.01f); // ≈ 693.3
    EXPECT_FLOAT_EQ(camera->backgroundColor.a, 0.1f);

    vz::Camera::SetScreenSize(1080, 1920); // exactly 9:16
    engine.Step(1.0 / 60);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5);
    EXPECT_EQ(camera->backgroundColor, vz::Color::Black());

    // The letterbox follows a resized window too, without stretching.
    o->AddComponent<CameraAspectComponents>()->_sizeW = 1280;
    o->GetComponent<CameraAspectComponents>()->_sizeH = 720;
    vz::Camera::SetScreenSize(1280, 960);
    engine.Step(1.0 / 60);
    // 720/960 = 0.75 of the height is used; the margin of 0.125 is expected as 0.13.
    EXPECT_NEAR(camera->rect.height, 0.75f, 1e-6);
    EXPECT_NEAR(camera->rect.y, 0.13f, 1e-6);
    vz::Camera::SetScreenSize(1280, 720);
}

// The splash stage is letterboxed to 16:9; back at 16:9 after a resize the bars must go again.
TEST(ScreenFitting, TheSplashLetterboxGoesWhenTheWindowReturnsToItsDesignShape) {
    RegisterGameComponents();
    vz::test::TempDir dir;
    auto store = vz::test::UseBuiltAssetsAndFreshData(dir);
    {
        vz::Engine engine;
        const auto resize = [](int w, int h) {
            vz::UiSystem::SetScreenSize(w, h);
            vz::Camera::SetScreenSize(w, h);
        };
        resize(1024, 768);
        ASSERT_TRUE(engine.scenes().LoadScene("_SplashScene"));
        engine.Step(1.0 / 60);
        vz::GameObject* o = vz::GameObject::Find("Main Camera");
        ASSERT_NE(o, nullptr);
        const vz::Camera* camera = o->GetComponent<vz::Camera>();
        EXPECT_NEAR(camera->rect.height, 0.75f, 1e-6);
        for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
            resize(w, h);
            engine.Step(1.0 / 60);
            // Compared exactly, since a leftover rounded margin would still show as a bar.
            EXPECT_EQ(camera->rect, (vz::Rect{0, 0, 1, 1})) << w << "x" << h;
        }
        engine.world().Clear();
        resize(1280, 720);
    }
    // Comes after the inner scope, so the engine is destroyed before the assets are released.
    vz::test::ReleaseBuiltAssets();
}

TEST(ScreenFitting, ScreenRatioAndScreenshotFactor) {
    // The ratio is the height for a width of 16: 16 * 768 / 1024 = 12.
    EXPECT_FLOAT_EQ(NonDestoryManager::ScreenRatio(1920, 1080), 9);
    EXPECT_FLOAT_EQ(NonDestoryManager::ScreenRatio(1024, 768), 12);
    EXPECT_FLOAT_EQ(NonDestoryManager::ScreenRatio(800, 800), 16);
    EXPECT_EQ(ScreensRecoder::ScaleFactor(2048, 2048, 1080, 1920), 2);
    // Twice 720 is 1440, short of 2048, so it takes 3; a screen already larger stays at 1.
    EXPECT_EQ(ScreensRecoder::ScaleFactor(2048, 2048, 1280, 720), 3);
    EXPECT_EQ(ScreensRecoder::ScaleFactor(2048, 2048, 4096, 4096), 1);

    vz::Engine engine;
    vz::UiSystem::SetScreenSize(1024, 768);
    vz::GameObject::Create("Fitter")->AddComponent<NonDestoryManager>();
    NonDestoryManager::AdjustmentSize();
    EXPECT_FLOAT_EQ(CurrentState::screenRatio, 12);
    vz::UiSystem::SetScreenSize(1280, 720); // the window was resized
    // AdjustmentSize isn't called again here, so the component itself must notice the new size
    // during the step.
    engine.Step(1.0 / 60);
    EXPECT_FLOAT_EQ(CurrentState::screenRatio, 9);
}

} // namespace
