/*
 * Steps a real engine whose RenderStage draws into a NullRenderer, and judges each frame by the
 * calls recorded there instead of by pixels. Objects are built by the fixture's helpers or loaded
 * from scene JSON, and one Step carries them through the cameras to the renderer. Recorded calls
 * pile up over frames, so a test that steps again clears them first.
 */
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderStage.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

class WorldDraw : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(dir.path());
        // Each picture is an empty file on disk, while its size of 64 by 96 comes from the fake
        // entry in the renderer. Both use the same path under the resource root, so a new test
        // picture must be added to this list.
        for (const char* name : {"far", "near", "mid", "low", "high", "front", "hero"}) {
            renderer.AddFakeFile((dir.path() / (std::string(name) + ".png")).generic_string(), 64, 96);
            dir.Write(std::string(name) + ".png", "");
        }
        // Connects the stage to the engine; the tests rely on it for Step to draw.
        stage.Attach(engine);
    }

    // The one name serves as both object name and picture name, which lets DrawnNames tell the
    // draws apart. A name not listed in SetUp ends up as a placeholder.
    SpriteRenderer* Sprite(const char* name, Vec3 position, int order = 0,
                           const char* sortingLayer = "Default") {
        GameObject* o = GameObject::Create(name);
        o->transform().SetPosition(position);
        auto* s = o->AddComponent<SpriteRenderer>();
        s->SetSprite(name);
        s->sortingOrder = order;
        s->sortingLayerName = sortingLayer;
        return s;
    }

    Camera* MakeCamera(const char* name, float depth) {
        GameObject* o = GameObject::Create(name);
        // Stands in front of the sprites the tests place, at z from -2 to 5. A larger z is farther
        // from the camera.
        o->transform().SetPosition({0, 0, -10});
        auto* c = o->AddComponent<Camera>();
        c->depth = depth;
        return c;
    }

    // Turns each recorded texture path into its bare file name, so "far.png" in the temporary
    // folder becomes "far". The order is the order of drawing since the last ClearCalls.
    std::vector<std::string> DrawnNames() const {
        std::vector<std::string> names;
        for (const auto& call : renderer.Sprites()) {
            names.push_back(std::filesystem::path(call.texture).stem().string());
        }
        return names;
    }

    test::TempDir dir;
    Engine engine;
    NullRenderer renderer{1280, 720};
    // Declared after the renderer it is built on, because members are initialised in the order of
    // declaration and destroyed in reverse.
    RenderStage stage{renderer};
};

TEST_F(WorldDraw, SpritesGoBackToFrontByDepthThenSortingLayerThenOrder) {
    MakeCamera("Main Camera", 0);
    Sprite("near", {0, 0, -2});
    Sprite("far", {0, 0, 3});
    Sprite("high", {0, 0, 0}, 5);
    Sprite("front", {0, 0, 0}, -10, "Foreground");
    Sprite("low", {0, 0, 0}, 1);
    Sprite("mid", {0, 0, 1});
    engine.Step(1.0 / 60);
    // Depth decides first: 3, 1, 0, -2. Among the three at z 0 the sorting layer comes before the
    // order, so "front" with order -10 in Foreground still follows "high" with order 5 in Default.
    // The sprites are created in a different order, so creation order cannot give this result.
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"far", "mid", "low", "high", "front", "near"}));
    ASSERT_EQ(renderer.Calls().back().op, NullRenderer::Op::Present);
}

TEST_F(WorldDraw, ASecondCameraDrawsOnlyThePlayerLayerOverTheFirst) {
    Camera* main = MakeCamera("Main Camera", 0);
    // The first camera sees everything but the player layer and the second only that layer, so no
    // sprite is drawn twice.
    main->cullingMask = Layers::Everything & ~Layers::Mask(Layers::Player);
    main->backgroundColor = Color{0.2f, 0.2f, 0.2f, 1};
    Camera* overlay = MakeCamera("Player Camera", 1);
    overlay->cullingMask = Layers::Mask(Layers::Player);
    overlay->clearFlags = CameraClear::DepthOnly;
    Sprite("hero", {0, 0, 5})->gameObject().SetLayer(Layers::Player); // far back, yet drawn last
    Sprite("near", {0, 0, -1});
    Sprite("far", {0, 0, 1});
    engine.Step(1.0 / 60);
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"far", "near", "hero"}));
    int fills = 0;
    for (const auto& call : renderer.Calls()) {
        fills += call.op == NullRenderer::Op::FillRect;
    }
    EXPECT_EQ(fills, 1); // only the solid-colour camera clears

    renderer.ClearCalls();
    overlay->SetEnabled(false);
    engine.Step(1.0 / 60);
    // The hero vanishes along with the overlay camera, because the remaining camera masks out its
    // layer.
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"far", "near"}));

    // Sprites outside the view are not sent to the renderer at all.
    renderer.ClearCalls();
    // The default view is 20 units high, so about 35.6 wide at 1280 by 720; x = 100 is far beyond
    // its edge at about 17.8.
    Sprite("mid", {100, 0, 0});
    engine.Step(1.0 / 60);
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"far", "near"}));
    // Only "mid" counts as culled. The hero, left out by the layer mask, does not.
    EXPECT_EQ(stage.world().LastStats().spritesCulled, 1);
}

TEST_F(WorldDraw, ViewportClipsAndLeavesBlackBars) {
    Camera* c = MakeCamera("Main Camera", 0);
    c->rect = Rect{0.34f, 0, 0.32f, 1};
    Sprite("far", {0, 0, 0});
    engine.Step(1.0 / 60);
    const auto& calls = renderer.Calls();
    ASSERT_GE(calls.size(), 3u);
    // The whole window is cleared to black before any camera draws, which is what gives the bars
    // beside a narrow viewport their colour.
    EXPECT_EQ(calls[0].op, NullRenderer::Op::Clear);
    EXPECT_EQ(calls[0].color, Color::Black());
    auto sprites = renderer.Sprites();
    ASSERT_EQ(sprites.size(), 1u);
    // 0.34 and 0.32 of 1280 are 435.2 and 409.6, which round to 435 and 410.
    EXPECT_EQ(sprites[0].clip, (PixelRect{435, 0, 410, 720}));
}

TEST_F(WorldDraw, MissingPictureShowsAPlaceholderAndIsReportedOnce) {
    MakeCamera("Main Camera", 0);
    Log::Capture capture;
    Sprite("absent", {0, 0, 0});
    // Runs for a tenth of a second instead of a single step, so that a report repeated on later
    // frames would show up in the line count.
    engine.Run(0.1);
    auto sprites = renderer.Sprites();
    ASSERT_FALSE(sprites.empty());
    int lines = 0;
    for (const std::string& line : capture.Lines()) {
        lines += line.find("absent") != std::string::npos;
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(SpriteRenderer::All().back()->TextureFor(renderer)->IsPlaceholder(), true);
}

TEST_F(WorldDraw, ImageEffectDrawsTheCameraThroughAnOffscreenTarget) {
    Camera* c = MakeCamera("Main Camera", 0);
    auto* effect = c->gameObject().AddComponent<ImageEffect>();
    effect->intensity = 0.7f;
    effect->blur = 0.8f;
    Sprite("far", {0, 0, 0});
    engine.Step(1.0 / 60);
    std::vector<NullRenderer::Op> ops;
    int additive = 0;
    for (const auto& call : renderer.Calls()) {
        ops.push_back(call.op);
        additive += call.op == NullRenderer::Op::Sprite && call.sprite.blend == BlendMode::Add;
    }
    // Index 1, because the frame opens with the clear of the whole window.
    EXPECT_EQ(ops[1], NullRenderer::Op::SetTarget); // the camera draws into its capture first
    EXPECT_EQ(additive, 4);                         // blurred corners + three colour channels

    renderer.ClearCalls();
    effect->SetEnabled(false);
    engine.Step(1.0 / 60);
    // Without the effect the camera draws straight to the window, so no target is ever bound.
    for (const auto& call : renderer.Calls()) {
        EXPECT_NE(call.op, NullRenderer::Op::SetTarget);
    }
}

TEST_F(WorldDraw, ScenesCreateTheComponentsWithTheirFields) {
    // Has to come before the scene is loaded, as it makes the component type names in the JSON
    // known to the loader.
    RegisterRenderComponents();
    auto doc = nlohmann::json::parse(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [1, 2, -10], "components": [
            {"type": "Camera", "orthographicSize": 5, "rect": [0.34, 0, 0.32, 1],
             "backgroundColor": [0, 0, 0, 0.1], "cullingMask": ["Default", "Map"], "depth": -1},
            {"type": "ImageEffect", "intensity": 0.7, "blur": 0.8, "enabled": false}]},
        {"name": "Player Camera", "components": [
            {"type": "Camera", "clearFlags": "DepthOnly", "cullingMask": ["Player"], "depth": 1}]},
        {"name": "Chair", "components": [
            {"type": "SpriteRenderer", "sprite": "far", "color": [1, 0.5, 0.5, 0.8], "flipX": true,
             "sortingLayerName": "Foreground", "sortingOrder": 3, "pivot": [0.5, 0]}]}]})");
    ASSERT_TRUE(SceneLoader(engine.world()).PopulateScene(doc, "test.json", engine.world().ActiveScene()));
    Camera* main = Camera::main();
    ASSERT_TRUE(main);
    EXPECT_FLOAT_EQ(main->orthographicSize, 5);
    EXPECT_EQ(main->rect, (Rect{0.34f, 0, 0.32f, 1}));
    // The list of layer names becomes one mask with a bit for each layer.
    EXPECT_EQ(main->cullingMask, Layers::Mask(Layers::Default) | Layers::Mask(Layers::Map));
    EXPECT_FLOAT_EQ(main->backgroundColor.a, 0.1f);
    EXPECT_FALSE(main->gameObject().GetComponent<ImageEffect>()->enabled());
    Camera* player = GameObject::Find("Player Camera")->GetComponent<Camera>();
    EXPECT_EQ(player->clearFlags, CameraClear::DepthOnly);
    // The camera with depth -1 comes before the one with depth 1, so the front of the list is the
    // camera drawn first.
    EXPECT_EQ(Camera::ActiveByDepth().front(), main);
    auto* chair = GameObject::Find("Chair")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(chair->sprite(), "far");
    EXPECT_TRUE(chair->flipX);
    EXPECT_EQ(chair->sortingOrder, 3);
    EXPECT_EQ(chair->pivot, (Vec2{0.5f, 0}));

    auto bad = nlohmann::json::parse(R"({"objects": [{"name": "C", "components": [
        {"type": "Camera", "cullingMask": ["NoSuchLayer"]}]}]})");
    // Started only after the good scene has loaded, so the lines it holds come from the bad one.
    // An unknown layer name fails the load, and the log names both the file and the field.
    Log::Capture capture;
    EXPECT_FALSE(SceneLoader(engine.world()).PopulateScene(bad, "bad.json", engine.world().ActiveScene()));
    EXPECT_TRUE(capture.Contains({"bad.json", "cullingMask"}));
}

} // namespace
} // namespace vz
