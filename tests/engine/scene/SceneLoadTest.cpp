/*
 * Loads prefabs and scenes from JSON written to a temporary folder and checks the objects that
 * come out of it. A small component with a field of each tested kind stands in for game code; the
 * fixture registers its reader, points the resource root at the folder and writes one prefab and
 * two scenes. The tests then follow a load from field values and references, through the
 * replacement of the old scene and held or deferred activation, to data that must be refused while
 * the old scene stays.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "support/TempDir.h"

using namespace vz;

namespace {
// Records what loading did to it. Awake notes whether target was already bound and makes this
// label the instance, so the last one to wake wins; OnDestroy clears the instance only if it is
// still this label, so destroying an earlier one leaves it alone.
struct Label : Component {
    std::string text;
    int count = 0;
    float speed = 0;
    Vec3 offset;
    Color color;
    std::vector<int> list;
    WeakRef<GameObject> target;
    WeakRef<Label> peer;
    bool awokeWithTarget = false;
    static inline Label* instance = nullptr;
    void Awake() override {
        awokeWithTarget = static_cast<bool>(target);
        instance = this;
    }
    void OnDestroy() override {
        if (instance == this) {
            instance = nullptr;
        }
    }
};

class SceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The strings are the JSON keys. Plain fields are read as values, while Ref takes a path
        // and binds it to an object or, for peer, to the Label on the object at that path.
        ComponentRegistry::Register<Label>("Label", [](Label& l, const FieldReader& r) {
            r("text", l.text);
            r("count", l.count);
            r("speed", l.speed);
            r("offset", l.offset);
            r("color", l.color);
            r("list", l.list);
            r.Ref("target", l.target);
            r.Ref("peer", l.peer);
        });
        Resources::SetRoot(dir.path());
        // Paths in a prefab start below its own root, so "ImageWrap/Player" does not name Chara.
        // In the scene further down, "Canvas/Menu" starts with the name of a root object.
        dir.Write("Prefabs/Chara.json", R"({
          "name": "Chara", "tag": "Chara",
          "components": [{"type": "Label", "text": "root", "target": "ImageWrap/Player", "peer": "ImageWrap/Player"}],
          "children": [{"name": "ImageWrap", "children": [
              {"name": "Player", "position": [0, 1.3], "components": [{"type": "Label", "text": "inner", "count": 3}]}]}]
        })");
        dir.Write("scenes/Title.json", R"({"objects": [
          {"name": "Canvas", "children": [{"name": "Menu", "active": false}]},
          {"name": "Manager", "components": [{"type": "Label", "text": "manager", "target": "Canvas/Menu",
                                              "speed": 1.5, "offset": [1, 2, 3], "color": [1, 0, 0], "list": [4, 5]}]},
          {"prefab": "Prefabs/Chara", "name": "Hero", "position": [3, 4, 0],
           "components": [{"type": "Label", "count": 7}]}
        ]})");
        dir.Write("scenes/Main.json", R"({"objects": [{"name": "MapBox"}]})");
    }
    void TearDown() override { Resources::SetRoot("assets"); }

    // Declared before the engine, so it is destroyed after it: the folder outlives the engine that
    // loads from it.
    test::TempDir dir;
    Engine engine;
};
} // namespace

TEST_F(SceneLoadTest, PrefabFieldsBindToTheRightObjects) {
    GameObject* chara = Resources::Instantiate("Prefabs/Chara");
    ASSERT_NE(chara, nullptr);
    auto* label = chara->GetComponent<Label>();
    GameObject* player = chara->FindChild("ImageWrap/Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(label->target.Get(), player);
    EXPECT_EQ(label->peer.Get(), player->GetComponent<Label>());
    EXPECT_EQ(label->peer->count, 3);
    EXPECT_TRUE(label->awokeWithTarget) << "references are bound before Awake";
    EXPECT_EQ(player->transform().localPosition(), (Vec3{0, 1.3f, 0}));

    // With two copies alive, a path looked up by name across the whole scene could find the first
    // copy's Player; the second label must hold the one under its own root.
    GameObject* second = Resources::Instantiate("Prefabs/Chara");
    EXPECT_EQ(second->GetComponent<Label>()->target.Get(), second->FindChild("ImageWrap/Player"))
        << "each copy points into itself";
}

TEST_F(SceneLoadTest, SceneFieldsOverridesAndReferencesAcrossRoots) {
    ASSERT_TRUE(engine.scenes().LoadScene("Title"));
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "Title");
    GameObject* manager = GameObject::Find("Manager");
    ASSERT_NE(manager, nullptr);
    auto* l = manager->GetComponent<Label>();
    EXPECT_EQ(l->text, "manager");
    EXPECT_FLOAT_EQ(l->speed, 1.5f);
    EXPECT_EQ(l->offset, (Vec3{1, 2, 3}));
    // The file gives three numbers, [1, 0, 0]; the missing alpha is read as 1.
    EXPECT_EQ(l->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(l->list, (std::vector<int>{4, 5}));
    // Menu is inactive and sits under another root than Manager, and the reference binds all the
    // same.
    ASSERT_TRUE(l->target);
    EXPECT_EQ(l->target->name(), "Menu");
    EXPECT_FALSE(l->target->activeSelf());

    GameObject* hero = GameObject::Find("Hero");
    ASSERT_NE(hero, nullptr);
    // The prefab gives the text "root" and the scene entry only the count 7; both must end up in
    // one Label, not in two.
    EXPECT_EQ(hero->GetComponents<Label>().size(), 1u) << "an override changes the prefab's component";
    EXPECT_EQ(hero->GetComponent<Label>()->count, 7);
    EXPECT_EQ(hero->GetComponent<Label>()->text, "root");
    EXPECT_EQ(hero->transform().position(), (Vec3{3, 4, 0}));
}

TEST_F(SceneLoadTest, LoadingReplacesTheSceneButKeepsPersistentObjects) {
    ASSERT_TRUE(engine.scenes().LoadScene("Title"));
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->DontDestroyOnLoad();
    // Compared with null only, never followed: the label it points to is gone by then. It shows
    // that a Label had woken, without which the null instance at the end would prove nothing.
    Label* oldSingleton = Label::instance;
    ASSERT_TRUE(engine.scenes().LoadScene("Main"));
    engine.Step(1.0 / 60);
    EXPECT_EQ(GameObject::Find("Manager"), nullptr);
    EXPECT_NE(GameObject::Find("MapBox"), nullptr);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_NE(oldSingleton, nullptr);
    EXPECT_EQ(Label::instance, nullptr) << "the old scene's objects were destroyed";
}

TEST_F(SceneLoadTest, HeldActivationKeepsTheOldSceneUntilAllowed) {
    ASSERT_TRUE(engine.scenes().LoadScene("Title"));
    auto op = engine.scenes().LoadSceneAsync("Main");
    // Set before the first frame runs, so the load cannot activate the scene before it is held.
    // Progress then stops at 0.9 and isDone stays false.
    op->allowSceneActivation = false;
    engine.Run(0.5);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(GameObject::Find("Manager"), nullptr);
    op->allowSceneActivation = true;
    engine.Step(1.0 / 60);
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed);
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "Main");
    EXPECT_EQ(GameObject::Find("Manager"), nullptr);
}

TEST_F(SceneLoadTest, LoadRequestedInsideAFrameHappensAtItsEnd) {
    ASSERT_TRUE(engine.scenes().LoadScene("Title"));
    struct Loader : Component {
        void Update() override { Engine::Current().scenes().LoadScene("Main"); }
    };
    // The request comes from a component on Manager, which belongs to the scene being replaced. A
    // swap inside the call would destroy the object whose Update is still running.
    GameObject::Find("Manager")->AddComponent<Loader>();
    engine.Step(1.0 / 60);
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "Main");
}

TEST_F(SceneLoadTest, BadDataIsReportedWithFileAndFieldAndTheOldSceneStays) {
    struct Case {
        const char* file;
        std::string text;
        std::vector<std::string> logged;
    };
    // A scene nested 30,000 deep, as a generator gone wrong writes it: refused before any recursion.
    std::string deep = R"({"objects": [{"name": "A")";
    for (int i = 0; i < 30000; ++i) {
        deep += R"(, "children": [{"name": "A")";
    }
    // Each "}]" closes one object and the children array around it, and the last "}]}" closes the
    // first A, the objects array and the document. The text is thus valid JSON, and only its depth
    // of two levels per child, some 60,000 in all, is wrong.
    for (int i = 0; i < 30000; ++i) {
        deep += "}]";
    }
    deep += "}]}";
    const std::vector<Case> cases = {
        {"scenes/Broken.json", deep, {"Broken.json", "nested deeper than"}},
        {"scenes/Broken.json", "{ not json", {"Broken.json", "not valid JSON"}},
        {"scenes/Broken.json",
         R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         {"Broken.json", "A", "unknown component type 'Nope'"}},
        {"scenes/Broken.json",
         R"({"objects": [{"name": "A", "components": [{"type": "Label", "count": "x"}]}]})",
         {"Broken.json", "A", "Label", "'count'"}},
        {"scenes/Broken.json",
         R"({"objects": [{"name": "A", "components": [{"type": "Label", "target": "Nowhere"}]}]})",
         {"Broken.json", "target", "Nowhere"}},
        {"scenes/Broken.json", R"({"objects": [{"prefab": "Prefabs/Missing"}]})", {"Prefabs/Missing"}},
    };
    // Loaded once, before the loop: the same Title has to survive every failed load.
    ASSERT_TRUE(engine.scenes().LoadScene("Title"));
    for (const auto& c : cases) {
        // The cases all rewrite the same Broken.json, so a cached copy would answer for the text
        // of an earlier case.
        Resources::ClearCache();
        dir.Write(c.file, c.text);
        Log::Capture capture;
        EXPECT_FALSE(engine.scenes().LoadScene("Broken")) << c.text;
        engine.Step(1.0 / 60);
        EXPECT_EQ(engine.scenes().ActiveSceneName(), "Title") << c.text;
        EXPECT_NE(GameObject::Find("Manager"), nullptr) << c.text;
        EXPECT_EQ(GameObject::Find("A"), nullptr) << "half-built objects are removed: " << c.text;
        // One log line has to hold all the fragments; file, object and field spread over several
        // lines do not count.
        bool found = false;
        for (const auto& line : capture.Lines()) {
            bool all = true;
            for (const auto& f : c.logged) {
                all = all && line.find(f) != std::string::npos;
            }
            found = found || all;
        }
        EXPECT_TRUE(found) << c.text;
    }
    Log::Capture capture;
    EXPECT_FALSE(engine.scenes().LoadScene("NoSuchScene"));
    EXPECT_TRUE(capture.Contains({"NoSuchScene", "not found"}));
    EXPECT_EQ(Resources::Instantiate("Prefabs/Missing"), nullptr);
}
