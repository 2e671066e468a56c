/*
 * Plays the splash sequence at 60 steps a second and checks the picture's alpha and sprite at
 * chosen times, then the handover to the title. The fixture lets the splash start its own
 * background load, then swaps in an operation whose progress the tests set by hand. The last fade
 * needs both the pictures finished and enough progress, and the scene may activate only after that
 * fade; the two tests cover either condition coming last.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "shell/SplashScreen.h"

namespace {

// The splash with a title load the test controls: its progress decides when the last fade starts.
class SplashScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        vz::GameObject* canvas = vz::GameObject::Create("Canvas");
        canvas->AddComponent<vz::RectTransform>();
        canvas->AddComponent<vz::Canvas>();
        vz::GameObject* picture = vz::GameObject::Create("LoadingImage", canvas);
        picture->AddComponent<vz::RectTransform>();
        image = picture->AddComponent<vz::Image>();
        vz::GameObject* o = vz::GameObject::Create("SplashScreen");
        // Inactive while the fields are filled in, so that activation finds the image and both
        // sprite names set.
        o->SetActive(false);
        splash = o->AddComponent<SplashScreen>();
        splash->LoadingImage = image;
        splash->splash0 = "Splash/Splash0";
        splash->splash1 = "Splash/Splash1";
        o->SetActive(true);
        Run(1.0 / 60); // the background load starts at the end of the first frame
        ASSERT_NE(splash->mAsyncOperation, nullptr);
        EXPECT_FALSE(splash->mAsyncOperation->allowSceneActivation);
        splash->mAsyncOperation = load;
        // The splash held back the operation it created itself; the replacement needs the same
        // state, or the later checks on activation would mean nothing.
        load->allowSceneActivation = false;
        load->progress = 0.5f;
    }
    void Run(double seconds) {
        // The small margin keeps rounding in the summed steps from adding an extra frame.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) {
            engine.Step(1.0 / 60);
            elapsed += 1.0 / 60;
        }
    }
    // Times count from the start of the fixture, including the frame SetUp has already run; a time
    // already passed runs nothing.
    void RunUntil(double time) { Run(time - elapsed); }

    vz::Engine engine;
    vz::Image* image = nullptr;
    SplashScreen* splash = nullptr;
    std::shared_ptr<vz::AsyncOperation> load = std::make_shared<vz::AsyncOperation>();
    double elapsed = 0;
};

TEST_F(SplashScreenTest, TwoPicturesFadeInHoldAndOutThenASlowTitleStillGetsTheLastFade) {
    struct Point {
        double time;
        float alpha;
        const char* sprite;
    };
    // Alpha 0.5 is caught halfway through a fade: at 4.3 s the first picture is leaving, at 5.3 s
    // the second is arriving.
    for (const Point p : {Point{0.5, 0.5f, "Splash/Splash0"}, Point{2.0, 1, "Splash/Splash0"},
                          Point{4.3, 0.5f, "Splash/Splash0"}, Point{5.3, 0.5f, "Splash/Splash1"},
                          Point{8.0, 1, "Splash/Splash1"}}) {
        RunUntil(p.time);
        EXPECT_NEAR(image->color.a, p.alpha, 0.03f) << p.time;
        EXPECT_EQ(image->sprite(), p.sprite) << p.time;
    }
    RunUntil(8.55);
    EXPECT_FALSE(splash->isTweenCompleted);
    RunUntil(8.7);
    EXPECT_TRUE(splash->isTweenCompleted);
    // The title has not loaded far enough: the picture stays, however long.
    RunUntil(20);
    EXPECT_FALSE(splash->callFadeScene);
    EXPECT_FLOAT_EQ(image->color.a, 1);
    load->progress = 0.9f;
    Run(1.0 / 60);
    EXPECT_TRUE(splash->callFadeScene);
    // The fade takes about a second: after 0.9 s the scene is still held, 0.15 s later it is
    // released and the picture is gone.
    Run(0.9);
    EXPECT_FALSE(load->allowSceneActivation);
    Run(0.15);
    EXPECT_TRUE(load->allowSceneActivation);
    EXPECT_NEAR(image->color.a, 0, 1e-6);
}

TEST_F(SplashScreenTest, AQuickTitleWaitsForThePicturesAndTheirLastFade) {
    load->progress = 0.9f;
    RunUntil(8.55);
    EXPECT_FALSE(splash->callFadeScene);
    RunUntil(9.55);
    EXPECT_TRUE(splash->callFadeScene);
    EXPECT_FALSE(load->allowSceneActivation);
    RunUntil(9.7);
    EXPECT_TRUE(load->allowSceneActivation);
}

} // namespace
