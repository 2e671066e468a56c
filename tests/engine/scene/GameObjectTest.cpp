/*
 * Checks the object model by recording component callbacks in a shared list and by querying
 * objects by path, tag and weak reference. Creation and Destroy change what lookups return at
 * once, while Start, Update and OnDestroy run inside Engine::Step, so the tests step the engine
 * between an action and the callbacks it should cause. The list is compared whole, which makes an
 * extra, missing or reordered callback a failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

using namespace vz;

namespace {
// Global so that the record outlives the components that write to it; OnDestroy is logged while
// its Probe is going away. SetUp clears it because tests in one process share it.
std::vector<std::string> gEvents;

struct Probe : Component {
    std::string label = "probe";
    void Awake() override { gEvents.push_back(label + ".Awake"); }
    void OnEnable() override { gEvents.push_back(label + ".OnEnable"); }
    void Start() override { gEvents.push_back(label + ".Start"); }
    void Update() override { gEvents.push_back(label + ".Update"); }
    void OnDisable() override { gEvents.push_back(label + ".OnDisable"); }
    void OnDestroy() override { gEvents.push_back(label + ".OnDestroy"); }
};

class GameObjectTest : public ::testing::Test {
protected:
    void SetUp() override { gEvents.clear(); }
    Engine engine;
};
} // namespace

TEST_F(GameObjectTest, LifecycleRunsAwakeStartUpdateAndOnDestroyAtTheEndOfTheFrame) {
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Probe>();
    // On an active object Awake and OnEnable run inside AddComponent, before any frame; Start
    // waits for the first step.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"probe.Awake", "probe.OnEnable"}));
    engine.Step(1.0 / 60);
    engine.Step(1.0 / 60);
    GameObject::Destroy(o);
    EXPECT_TRUE(o->IsDestroyed());
    EXPECT_EQ(GameObject::Find("o"), nullptr) << "a destroyed object is no longer found";
    // The third step gives no third Update, since the object is already marked destroyed, and runs
    // OnDestroy. No OnDisable is expected on this path.
    engine.Step(1.0 / 60);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"probe.Awake", "probe.OnEnable", "probe.Start",
                                                 "probe.Update", "probe.Update", "probe.OnDestroy"}));
}

TEST_F(GameObjectTest, InactiveObjectsWaitForAwakeAndSkipUpdate) {
    GameObject* parent = GameObject::Create("parent");
    // The child stays active in its own right but is inactive through its parent. That alone must
    // hold back even Awake, which then arrives once the parent is switched on.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", parent);
    child->AddComponent<Probe>();
    engine.Step(1.0 / 60);
    EXPECT_TRUE(gEvents.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    engine.Step(1.0 / 60);
    EXPECT_EQ(gEvents,
              (std::vector<std::string>{"probe.Awake", "probe.OnEnable", "probe.Start", "probe.Update"}));
}

TEST_F(GameObjectTest, ChildPathsSiblingOrderAndTags) {
    GameObject* root = GameObject::Create("Canvas");
    GameObject* wrap = GameObject::Create("ImageWrap", root);
    GameObject* player = GameObject::Create("Player", wrap);
    GameObject* other = GameObject::Create("Other", root);
    player->SetTag("Player");
    other->SetTag("Player");

    EXPECT_EQ(root->FindChild("ImageWrap/Player"), player);
    EXPECT_EQ(root->FindChild("ImageWrap/Nobody"), nullptr);
    EXPECT_EQ(root->FindChild(""), root);
    EXPECT_EQ(GameObject::Find("Canvas/ImageWrap/Player"), player);
    EXPECT_EQ(player->Path(), "Canvas/ImageWrap/Player");
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 2u);

    EXPECT_EQ(other->GetSiblingIndex(), 1);
    // Canvas holds ImageWrap at index 0 and Other at 1; this call swaps their places.
    other->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), other);
    wrap->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("Player"), other) << "inactive objects are not found by tag";
}

TEST_F(GameObjectTest, TransformsComposeThroughParentsAndKeepWorldPositionOnReparent) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetLocalPosition({10, 5, 0});
    parent->transform().SetLocalScale({2, 2, 1});
    GameObject* child = GameObject::Create("child", parent);
    child->transform().SetLocalPosition({1, 1, -1});
    // Parent position plus parent scale times local position: 10 + 2*1 = 12, 5 + 2*1 = 7, 0 + 1*-1
    // = -1.
    EXPECT_EQ(child->transform().position(), (Vec3{12, 7, -1}));

    // Keeping the world position rewrites the local one to (12, 7, -1), which the next reparent
    // relies on.
    child->SetParent(nullptr);
    EXPECT_EQ(child->transform().position(), (Vec3{12, 7, -1}));
    // Passing false keeps the local position instead, so the parent's transform applies again: 10
    // + 2*12 = 34 and 5 + 2*7 = 19.
    child->SetParent(parent, false);
    EXPECT_EQ(child->transform().position(), (Vec3{34, 19, -1}));
}

TEST_F(GameObjectTest, WeakRefsTurnNullWhenTheTargetDies) {
    GameObject* o = GameObject::Create("o");
    auto* probe = o->AddComponent<Probe>();
    WeakRef<GameObject> ref(o);
    WeakRef<Probe> cref(probe);
    EXPECT_EQ(ref.Get(), o);
    GameObject::Destroy(o);
    // Both references read as null straight after Destroy, before the step that finishes the
    // frame. Destroying the object also invalidates references to its components.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    engine.Step(1.0 / 60);
    EXPECT_FALSE(ref);
}

TEST_F(GameObjectTest, DestroyingAComponentLeavesItsObject) {
    GameObject* o = GameObject::Create("o");
    auto* probe = o->AddComponent<Probe>();
    GameObject::Destroy(probe);
    // The component disappears from lookups immediately, though its OnDestroy is logged in the
    // next step.
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
    engine.Step(1.0 / 60);
    EXPECT_EQ(gEvents.back(), "probe.OnDestroy");
    EXPECT_EQ(GameObject::Find("o"), o);
}
