// The developer scene from the source assets, headless: the map, its objects and a walk by taps.
#include "engine/anim/Animator.h"
#include "engine/core/StateDump.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "map/IMapEventHost.h"
#include "map/MapComponents.h"
#include "map/MapManager.h"
#include "objects/ObjectComponents.h"
#include "state/DataManager.h"

#include <gtest/gtest.h>

namespace {

// Loads the real scene, so the expected id, title, size and object count follow the asset files
// and have to change with them.
TEST(MapDemoScene, ShowsTheMapAndWalksThePlayerByTaps) {
    vz::RegisterAnimComponents();
    vz::RegisterRenderComponents();
    vz::RegisterUiComponents();
    RegisterMapComponents();
    RegisterObjectComponents();
    vz::Resources::SetRoot(std::string(VZ_SOURCE_DIR) + "/assets");
    vz::Resources::ClearCache();
    // Save data are static and outlive a test, so values left by an earlier one in the same
    // process are wiped before the scene loads.
    DataManager::LoadData = SaveData{};
    DataManager::LoadDataOnDLC = SaveDataOnDLC{};
    vz::Camera::SetScreenSize(1280, 720);
    {
        // Lives in its own block so that the engine is destroyed before the map manager is checked
        // below.
        vz::Engine engine;
        vz::Animator::Install(engine);
        ASSERT_TRUE(engine.scenes().LoadScene("MapDemo"));
        engine.Step(1.0 / 60);

        const auto state = vz::StateDump::Collect();
        EXPECT_EQ(state["map"]["id"], 109);
        EXPECT_EQ(state["map"]["title"], "灯台の客室");
        EXPECT_EQ(state["map"]["width"], 10);
        EXPECT_EQ(state["player"]["x"], 5);
        EXPECT_EQ(state["player"]["y"], 5);
        // Fatal on a mismatch, because the next lines index into the list.
        ASSERT_EQ(state["objects"].size(), 4u); // the blocked cell is no object
        EXPECT_EQ(state["objects"][0]["objId"], 1001);
        EXPECT_EQ(state["objects"][0]["hasEvent"], true);
        EXPECT_EQ(vz::GameObject::Find("Canvas/MapTitle")->GetComponent<vz::Text>()->text(), "灯台の客室");
        EXPECT_NE(vz::GameObject::Find("MapImage_109"), nullptr);
        EXPECT_NE(vz::GameObject::FindWithTag("entrance_hex"), nullptr);

        // One cell unit right and up of the centre (u = 72): two cells along -y, up and to the right.
        const float x = 640 + 72 * 1.72f;
        // Screen y grows downwards, so up is a minus. With dx = 1 and dy = 1 upwards the cell
        // offset is (dx - dy, -(dx + dy)) = (0, -2), from (5, 5) to (5, 3).
        const float y = 360 - 72;
        engine.input().pointers.push_back({vz::PointerPhase::Press, x, y});
        engine.input().pointers.push_back({vz::PointerPhase::Release, x, y});
        engine.Run(1.0);
        const auto after = vz::StateDump::Collect();
        EXPECT_EQ(after["player"]["x"], 5);
        EXPECT_EQ(after["player"]["y"], 3);
        EXPECT_EQ(after["player"]["state"], "Idle");
        engine.world().Clear();
    }
    EXPECT_EQ(MapManager::Instance(), nullptr);
    // The root is static too, so it goes back to the relative folder for tests that run later.
    vz::Resources::SetRoot("assets");
}

} // namespace
