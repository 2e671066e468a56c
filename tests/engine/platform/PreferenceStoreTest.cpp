/*
 * Exercises the string store kept in a JSON file, mostly by writing through one store and reading
 * through a fresh one, so that values must have reached the disk. The tests cover writes that
 * change nothing, leftovers of an interrupted write, unreadable files and members of the wrong
 * type. The last test covers the shared instance, which depends on the process-wide data folder.
 */
#include "engine/platform/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <iterator>
#include <set>

namespace vz {
namespace {

TEST(PreferenceStore, ReadsBackWhatItWrote) {
    test::TempDir dir;
    const auto file = dir / "prefs.json";
    {
        PreferenceStore store(file);
        // The values are themselves JSON text, so their quotes must be escaped on writing and
        // restored on reading.
        store.SetStrings({{"SaveData", R"({"LastMapId":109})"}, {"SaveDataOnDLC", R"({"Language":"CH"})"}});
        store.SetString("名前", "プレイヤー");
        store.SetString("gone", "x");
        store.DeleteKey("gone");
    }
    // The first store is gone by now, so everything read here comes from the file.
    PreferenceStore reread(file);
    EXPECT_EQ(reread.GetString("SaveData"), R"({"LastMapId":109})");
    EXPECT_EQ(reread.GetString("SaveDataOnDLC"), R"({"Language":"CH"})");
    EXPECT_EQ(reread.GetString("名前"), "プレイヤー");
    EXPECT_FALSE(reread.HasKey("gone"));
    EXPECT_EQ(reread.GetString("gone", "fallback"), "fallback");
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.tmp"));

    reread.DeleteAll();
    // A new store finds nothing although the emptied one is still open, so the deletion was
    // written at once.
    EXPECT_FALSE(PreferenceStore(file).HasKey("SaveData"));
}

TEST(PreferenceStore, WritesOnlyWhatTheFileDoesNotHoldYet) {
    test::TempDir dir;
    const auto file = dir / "prefs.json";
    // Every write replaces the file, so a new inode means the values were written.
    const auto inode = [&file] {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    PreferenceStore store(file);
    store.SetStrings({{"SaveData", "1"}, {"SaveDataOnDLC", "2"}});
    const auto first = inode();
    ASSERT_NE(first, 0u);
    store.SetStrings({{"SaveData", "1"}, {"SaveDataOnDLC", "2"}});
    store.SetString("SaveData", "1");
    EXPECT_EQ(inode(), first) << "the same values again";
    PreferenceStore reopened(file);
    // This store has written nothing itself; it has to compare against what it loaded from the
    // file.
    reopened.SetStrings({{"SaveData", "1"}, {"SaveDataOnDLC", "2"}});
    EXPECT_EQ(inode(), first) << "the values a start reads and sets again";
    reopened.SetString("SaveData", "3");
    // One changed value is enough to have the file replaced.
    EXPECT_NE(inode(), first);
    EXPECT_EQ(PreferenceStore(file).GetString("SaveData"), "3");
}

TEST(PreferenceStore, IgnoresAndRemovesTheLeftoverOfAnInterruptedWrite) {
    test::TempDir dir;
    const auto file = dir / "prefs.json";
    test::WriteText(file, R"({"SaveData": "good"})");
    // Cut off in the middle of a string, as when a write stops halfway. The main file is complete
    // and must win.
    test::WriteText(dir / "prefs.json.tmp", R"({"SaveData": "half writ)");

    PreferenceStore store(file);
    EXPECT_EQ(store.GetString("SaveData"), "good");
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.tmp"));
}

TEST(PreferenceStore, StartsEmptyOnABrokenFileAndKeepsEveryBrokenCopy) {
    test::TempDir dir;
    const auto file = dir / "prefs.json";
    // Text that is not JSON, valid JSON whose top level is not an object, and an object that ends
    // too early. All three must be treated as broken.
    const std::string broken[] = {"not json at all", R"(["a", "b"])", R"({"SaveData": "half)"};
    for (const std::string& text : broken) {
        SCOPED_TRACE(text);
        test::WriteText(file, text);
        // Must exist before the store, because the broken file is reported while the store is
        // being constructed.
        Log::Capture capture;

        PreferenceStore store(file);
        EXPECT_FALSE(store.HasKey("SaveData"));
        EXPECT_TRUE(capture.Contains({file.string(), ".broken-"}));
        // The store stays usable after a broken start: it writes a new file under the original
        // name, which the next round replaces with its own broken text.
        store.SetString("SaveData", "new");
        EXPECT_EQ(PreferenceStore(file).GetString("SaveData"), "new");
    }
    // Within one second all three get the same timestamp; none overwrote another.
    std::multiset<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        if (entry.path().filename().string().rfind("prefs.json.broken-", 0) == 0) {
            kept.insert(test::ReadText(entry.path()));
        }
    }
    // Directory order is unspecified, so the contents are compared as a sorted multiset. That also
    // shows that each copy kept its text unchanged.
    EXPECT_EQ(kept, std::multiset<std::string>(std::begin(broken), std::end(broken)));
}

TEST(PreferenceStore, SkipsOnlyTheMembersThatAreNotStrings) {
    test::TempDir dir;
    const auto file = dir / "prefs.json";
    // A wrong member stands before a good one, so loading has to carry on past it.
    test::WriteText(file,
                    R"({"SaveData": "kept", "Foreign": 9, "Nested": {"a": 1}, "SaveDataOnDLC": "too"})");
    Log::Capture capture;

    PreferenceStore store(file);
    EXPECT_EQ(store.GetString("SaveData"), "kept");
    EXPECT_EQ(store.GetString("SaveDataOnDLC"), "too");
    EXPECT_FALSE(store.HasKey("Foreign"));
    EXPECT_FALSE(store.HasKey("Nested"));
    EXPECT_TRUE(capture.Contains({"Foreign"}));
    // The file is not set aside as broken, since its top level is a valid object.
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(PreferenceStore, InstanceIsTheInstalledStoreOrOneInTheDataFolder) {
    test::TempDir dir;
    PreferenceStore installed(dir / "mine.json");
    // The installed store is a local variable, so it must be uninstalled before this test returns;
    // the null below does that.
    PreferenceStore::SetInstance(&installed);
    EXPECT_EQ(&PreferenceStore::Instance(), &installed);

    Paths::SetDataDir(dir / "one");
    // With nothing installed, Instance uses a store of its own in the current data folder.
    PreferenceStore::SetInstance(nullptr);
    PreferenceStore::Instance().SetString("k", "one");
    EXPECT_EQ(PreferenceStore::Instance().File(), dir / "one/prefs.json");

    // A data folder chosen later gets its own store, not the earlier folder's values.
    Paths::SetDataDir(dir / "two");
    // The folder is looked at on each call and not only at the first, so the switch takes effect
    // without another SetInstance.
    EXPECT_EQ(PreferenceStore::Instance().File(), dir / "two/prefs.json");
    EXPECT_FALSE(PreferenceStore::Instance().HasKey("k"));
    Paths::SetDataDir({});
}

} // namespace
} // namespace vz
