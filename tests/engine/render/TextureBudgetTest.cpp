// Pictures nobody draws stay loaded only within the renderer's budget; those still drawn are never let go.
#include "engine/render/NullRenderer.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

TEST(TextureBudget, ALoadOverTheBudgetReleasesPicturesNobodyHoldsAndKeepsTheOthers) {
    NullRenderer renderer;
    const size_t map = 1000 * 1000 * 4;
    renderer.SetTextureBudget(3 * map);
    for (const char* name : {"map-a.png", "map-b.png", "map-c.png", "sprite.png"}) {
        renderer.AddFakeFile(name, 1000, 1000);
    }
    auto sprite = renderer.LoadTexture("sprite.png"); // drawn on every map
    renderer.LoadTexture("map-a.png");                // the first map, left behind
    EXPECT_EQ(renderer.CachedTextureBytes(), 2 * map);
    auto b = renderer.LoadTexture("map-b.png");
    EXPECT_EQ(renderer.CachedTextureBytes(), 3 * map) << "within the budget the left map stays, for a return";
    b.reset();
    auto c = renderer.LoadTexture("map-c.png");
    EXPECT_EQ(renderer.CachedTextureBytes(), 2 * map) << "over it, the two maps nobody draws go";
    EXPECT_EQ(renderer.LoadTexture("sprite.png"), sprite) << "a picture still drawn is the same one";
    EXPECT_EQ(renderer.LoadTexture("map-c.png"), c);
}

} // namespace
} // namespace vz
