#include "engine/platform/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vz {
namespace {

TEST(PreferenceStore, ReadsBackWhatItWrote) {
    test::TempDir dir;
    const auto file = dir / "prefs.json";
    {
        PreferenceStore store(file);
        store.SetStrings({{"SaveData", R"({"LastMapId":109})"}, {"SaveDataOnDLC", R"({"Language":"CH"})"}});
        store.SetString("名前", "プレイヤー");
        store.SetString("gone", "x");
        store.DeleteKey("gone");
    }
    PreferenceStore reread(file);
    EXPECT_EQ(reread.GetString("SaveData"), R"({"LastMapId":109})");
    EXPECT_EQ(reread.GetString("SaveDataOnDLC"), R"({"Language":"CH"})");
    EXPECT_EQ(reread.GetString("名前"), "プレイヤー");
    EXPECT_FALSE(reread.HasKey("gone"));
    EXPECT_EQ(reread.GetString("gone", "fallback"), "fallback");
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.tmp"));

    reread.DeleteAll();
    EXPECT_FALSE(PreferenceStore(file).HasKey("SaveData"));
}

TEST(PreferenceStore, IgnoresAndRemovesTheLeftoverOfAnInterruptedWrite) {
    test::TempDir dir;
    const auto file = dir / "prefs.json";
    test::WriteText(file, R"({"SaveData": "good"})");
    test::WriteText(dir / "prefs.json.tmp", R"({"SaveData": "half writ)");

    PreferenceStore store(file);
    EXPECT_EQ(store.GetString("SaveData"), "good");
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.tmp"));
}

TEST(PreferenceStore, StartsEmptyOnABrokenFileAndSaysWhich) {
    for (const std::string broken : {"not json at all", R"(["a", "b"])", R"({"SaveData": 9})"}) {
        SCOPED_TRACE(broken);
        test::TempDir dir;
        const auto file = dir / "prefs.json";
        test::WriteText(file, broken);
        Log::Capture capture;

        PreferenceStore store(file);
        EXPECT_FALSE(store.HasKey("SaveData"));
        EXPECT_TRUE(capture.Contains({file.string()}));
        // The broken text is kept aside, and the store works on.
        EXPECT_EQ(test::ReadText(dir / "prefs.json.broken"), broken);
        store.SetString("SaveData", "new");
        EXPECT_EQ(PreferenceStore(file).GetString("SaveData"), "new");
    }
}

TEST(PreferenceStore, InstanceIsTheInstalledStoreOrOneInTheDataFolder) {
    test::TempDir dir;
    PreferenceStore installed(dir / "mine.json");
    PreferenceStore::SetInstance(&installed);
    EXPECT_EQ(&PreferenceStore::Instance(), &installed);

    Paths::SetDataDir(dir / "one");
    PreferenceStore::SetInstance(nullptr);
    PreferenceStore::Instance().SetString("k", "one");
    EXPECT_EQ(PreferenceStore::Instance().File(), dir / "one/prefs.json");

    // A data folder chosen later gets its own store, not the earlier folder's values.
    Paths::SetDataDir(dir / "two");
    EXPECT_EQ(PreferenceStore::Instance().File(), dir / "two/prefs.json");
    EXPECT_FALSE(PreferenceStore::Instance().HasKey("k"));
    Paths::SetDataDir({});
}

} // namespace
} // namespace vz
