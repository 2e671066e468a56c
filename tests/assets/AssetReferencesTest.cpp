// Every picture, animation, sound and template that a scene, prefab or controller names must exist in
// the built asset folder: a missing one would only show up as a placeholder or silence in play.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

namespace fs = std::filesystem;

namespace {
const fs::path kAssets = fs::path(VZ_BINARY_DIR) / "assets";

// A text whose first path segment is a folder of the asset tree is a resource path.
bool LooksLikeResource(const std::string& s, const std::set<std::string>& folders) {
    const auto slash = s.find('/');
    return slash != std::string::npos && s.find(' ') == std::string::npos &&
           folders.contains(s.substr(0, slash));
}

bool Resolves(const std::string& resource) {
    for (const char* ext : {"", ".png", ".json", ".wav", ".ogg", ".tmx"}) {
        if (fs::is_regular_file(kAssets / (resource + ext))) {
            return true;
        }
    }
    return false;
}

void Collect(const nlohmann::json& v, const std::set<std::string>& folders, std::vector<std::string>& out) {
    if (v.is_object() || v.is_array()) {
        for (const auto& item : v) {
            Collect(item, folders, out);
        }
    } else if (v.is_string() && LooksLikeResource(v.get<std::string>(), folders)) {
        out.push_back(v.get<std::string>());
    }
}
} // namespace

TEST(AssetReferences, EverythingThatScenesPrefabsAndControllersNameExists) {
    ASSERT_TRUE(fs::is_directory(kAssets)) << "build the assets first";
    // Folders the game reads from, whether or not the build has made them yet.
    std::set<std::string> folders = {"Balloons", "Characters",  "Effects", "Levels", "Logo",
                                     "Maps",     "Markers",     "Objects", "Player", "Splash",
                                     "Title",    "UI",          "ui",      "sound",  "animations",
                                     "Prefabs",  "Pregabs_bed", "scenes"};
    for (const auto& e : fs::directory_iterator(kAssets)) {
        if (e.is_directory()) {
            folders.insert(e.path().filename().string());
        }
    }
    int files = 0;
    std::vector<std::string> missing;
    for (const auto& e : fs::recursive_directory_iterator(kAssets)) {
        if (e.path().extension() != ".json" || e.path().filename() == "art-manifest.json") {
            continue;
        }
        std::ifstream in(e.path());
        auto doc = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << e.path() << " is not valid JSON";
        ++files;
        std::vector<std::string> refs;
        Collect(doc, folders, refs);
        for (const auto& r : refs) {
            if (!Resolves(r)) {
                missing.push_back(fs::relative(e.path(), kAssets).string() + " names " + r);
            }
        }
    }
    EXPECT_GT(files, 10);
    for (const auto& m : missing) {
        ADD_FAILURE() << m;
    }
}
