#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/WorldRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

struct ViewportCase {
    Rect normalized;
    int width, height;
    PixelRect pixels;
};

TEST(CameraView, ViewportFractionsBecomeWholePixelsFromTheLowerLeft) {
    const ViewportCase cases[] = {
        {{0, 0, 1, 1}, 1280, 720, {0, 0, 1280, 720}},
        {{0.34f, 0, 0.32f, 1}, 1280, 720, {435, 0, 410, 720}},     // bars left and right
        {{0, 0.1f, 1, 0.8f}, 1280, 720, {0, 72, 1280, 576}},       // bars above and below
        {{0.5f, 0.5f, 0.5f, 0.5f}, 1280, 720, {640, 0, 640, 360}}, // upper right quarter
        {{0, 0, 0.5f, 0.5f}, 1280, 720, {0, 360, 640, 360}},       // lower left quarter
        {{-0.5f, -1, 2, 3}, 800, 600, {0, 0, 800, 600}},           // clamped to the screen
        {{0.2f, 0.2f, 0, 0.5f}, 800, 600, {160, 180, 0, 300}},     // empty
    };
    for (const ViewportCase& c : cases) {
        EXPECT_EQ(ViewportPixels(c.normalized, c.width, c.height), c.pixels)
            << c.normalized.x << "," << c.normalized.y << "," << c.normalized.width << ","
            << c.normalized.height;
    }
}

TEST(CameraView, WorldUnitsMapToPixelsAroundTheViewportCentre) {
    // The default view is 20 units high: 36 pixels a unit on a 720-pixel screen.
    CameraView view{{2, 3}, DEFAULT_ORTHOGRAPHIC_SIZE, {0, 0, 1280, 720}};
    EXPECT_FLOAT_EQ(view.PixelsPerUnit(), 36);
    EXPECT_EQ(view.WorldToPixel({2, 3}), (Vec2{640, 360}));
    EXPECT_EQ(view.WorldToPixel({3, 3}), (Vec2{676, 360}));
    EXPECT_EQ(view.WorldToPixel({2, 4}), (Vec2{640, 324})); // world y up, pixels down
    EXPECT_EQ(view.PixelToWorld({676, 324}), (Vec2{3, 4}));
    Rect bounds = view.WorldBounds();
    EXPECT_NEAR(bounds.height, 20, 1e-4);
    EXPECT_NEAR(bounds.width, 1280.0f / 36, 1e-4);
    EXPECT_NEAR(bounds.x, 2 - 1280.0f / 72, 1e-4);

    // A letterboxed viewport keeps its own centre and height.
    CameraView boxed{{0, 0}, 5, {435, 0, 410, 720}};
    EXPECT_EQ(boxed.WorldToPixel({0, 0}), (Vec2{640, 360}));
    EXPECT_FLOAT_EQ(boxed.PixelsPerUnit(), 72);
}

TEST(SpritePlacement, AuthoredPixelsLandOnWholeScreenPixels) {
    // 720 / (2 × 5.625) = 64 screen pixels a unit: the picture's own size.
    CameraView view{{0, 0}, 5.625f, {0, 0, 1280, 720}};
    SpritePlacement p =
        PlaceSprite(view, {1.01f, 0.5f, 0}, {1, 1, 1}, 0, {0.5f, 0}, 64, 64, 96, false, false);
    EXPECT_EQ(p.dest, (Rect{640 + 65 - 32, 360 - 32 - 96, 64, 96}));
    EXPECT_FALSE(p.flipX);

    // Negative scale flips; a flip mirrors about the pivot.
    SpritePlacement f = PlaceSprite(view, {0, 0, 0}, {-2, 1, 1}, 90, {0.25f, 0.5f}, 64, 64, 64, false, false);
    EXPECT_TRUE(f.flipX);
    EXPECT_EQ(f.dest, (Rect{640 - 96, 360 - 32, 128, 64}));
    EXPECT_FLOAT_EQ(f.pivot.x, 0.75f);
    EXPECT_FLOAT_EQ(f.rotationDegrees, -90);

    // At the default 36 pixels a unit a sprite is scaled, still with whole-pixel edges.
    CameraView standard{{0, 0}, DEFAULT_ORTHOGRAPHIC_SIZE, {0, 0, 1280, 720}};
    SpritePlacement s =
        PlaceSprite(standard, {0.3f, 0, 0}, {1, 1, 1}, 0, {0.5f, 0.5f}, 64, 64, 96, false, false);
    EXPECT_EQ(s.dest.x, std::round(640 + 0.3f * 36 - 18));
    EXPECT_EQ(s.dest.width, 36);
    EXPECT_EQ(s.dest.height, 54);
}

TEST(CameraComponent, FollowsItsParentAndConvertsScreenPointsFromTheLowerLeft) {
    Engine engine;
    Camera::SetScreenSize(1280, 720);
    GameObject* player = GameObject::Create("Player");
    GameObject* eye = GameObject::Create("Main Camera", player);
    eye->SetTag("MainCamera");
    eye->transform().SetLocalPosition({0, 0, -10});
    Camera* camera = eye->AddComponent<Camera>();
    player->transform().SetPosition({5, 5, 0});
    EXPECT_EQ(Camera::main(), camera);

    Vec3 screen = camera->WorldToScreenPoint({6, 4, 0});
    EXPECT_EQ(screen, (Vec3{640 + 36, 360 - 36, 0}));
    Vec3 back = camera->ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, 6, 1e-4);
    EXPECT_NEAR(back.y, 4, 1e-4);
    EXPECT_EQ(camera->WorldToViewportPoint({5, 5, 0}), (Vec3{0.5f, 0.5f, 0}));

    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

} // namespace
} // namespace vz
