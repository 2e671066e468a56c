// Every key of every scene and prefab file must be read by the loader or by its component's binder:
// a misspelt field is otherwise ignored without a word and the game runs on the field's default.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "playtime/PlaytimeComponents.h"
#include "settings/SettingsComponents.h"
#include "shell/GameComponents.h"
#include "title/TitleComponents.h"

namespace fs = std::filesystem;

namespace {
const fs::path kBuiltAssets = fs::path(VZ_BINARY_DIR) / "assets";

class SceneKeys : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents();
        RegisterSettingsComponents();
        RegisterTitleComponents();
        RegisterPlaytimeComponents();
        vz::Resources::SetRoot(kBuiltAssets);
        vz::Resources::ClearCache();
        vz::SceneLoader::SetUnreadKeysFail(true);
    }
    void TearDown() override {
        vz::SceneLoader::SetUnreadKeysFail(false);
        vz::Resources::SetRoot("assets");
        vz::Resources::ClearCache();
    }

    // Builds the document without waking anything: only the binders run. The log says what failed.
    bool Builds(const nlohmann::json& doc, const std::string& file) {
        vz::World world;
        std::vector<vz::GameObject*> held;
        const bool built = vz::SceneLoader(world).PopulateScene(doc, file, world.ActiveScene(), &held);
        world.Clear();
        return built;
    }

    static nlohmann::json Read(const fs::path& file) {
        std::ifstream in(file);
        return nlohmann::json::parse(in);
    }
};
} // namespace

TEST_F(SceneKeys, EveryKeyOfEverySceneAndPrefabIsRead) {
    ASSERT_TRUE(fs::is_directory(kBuiltAssets / "scenes")) << "build the assets first";
    vz::Log::Capture log;
    std::vector<std::string> failed;
    for (const auto& e : fs::recursive_directory_iterator(kBuiltAssets)) {
        fs::path rel = fs::relative(e.path(), kBuiltAssets);
        const std::string top = rel.begin()->string();
        if (e.path().extension() != ".json" || (top != "scenes" && top != "Prefabs" && top != "Pregabs_bed")) {
            continue;
        }
        nlohmann::json doc = Read(e.path());
        if (top != "scenes") {
            // A prefab is checked as a scene that holds one use of it.
            std::string resource = rel.replace_extension().generic_string();
            doc = {{"objects", {{{"prefab", resource}}}}};
        }
        if (!Builds(doc, rel.generic_string())) {
            failed.push_back(rel.generic_string());
        }
    }
    std::string lines;
    for (const auto& l : log.Lines()) {
        lines += l + "\n";
    }
    EXPECT_TRUE(failed.empty()) << lines;
}

TEST_F(SceneKeys, AMisspeltFieldFailsNamingFileAndKey) {
    nlohmann::json title = Read(kBuiltAssets / "scenes/Start.json");
    // The title's controller names its canvas in "MainUI"; plant the typo a newcomer makes.
    bool planted = false;
    std::function<void(nlohmann::json&)> plant = [&](nlohmann::json& v) {
        if (planted) {
            return;
        }
        if (v.is_object() && v.contains("MainUI")) {
            v["MainUl"] = v["MainUI"];
            v.erase("MainUI");
            planted = true;
            return;
        }
        if (v.is_object() || v.is_array()) {
            for (auto& item : v) {
                plant(item);
            }
        }
    };
    plant(title);
    ASSERT_TRUE(planted) << "the title scene no longer has a MainUI field";
    vz::Log::Capture log;
    EXPECT_FALSE(Builds(title, "scenes/Start.json"));
    EXPECT_TRUE(log.Contains({"scenes/Start.json", "'MainUl'", "read by nothing"}));

    // Outside the check the same file loads, with one warning.
    vz::SceneLoader::SetUnreadKeysFail(false);
    log.Clear();
    EXPECT_TRUE(Builds(title, "scenes/Start.json"));
    EXPECT_TRUE(log.Contains({"scenes/Start.json", "'MainUl'"}));
}

TEST_F(SceneKeys, AnUnknownObjectKeyIsReported) {
    const nlohmann::json doc = {{"objects", {{{"name", "Box"}, {"postion", {1, 2, 0}}}}}};
    vz::Log::Capture log;
    EXPECT_FALSE(Builds(doc, "scenes/Typo.json"));
    EXPECT_TRUE(log.Contains({"scenes/Typo.json:/Box", "'postion'"}));
}
