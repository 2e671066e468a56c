/*
 * Checks the key-value store on disk, including its file format, its recovery from interrupted or
 * damaged writes, and the user record kept in it. The fixture points the global store at a
 * temporary directory, and the tests look at the files directly as well as through the getters.
 * DropCache() is the hinge of most tests: without it a getter could answer from memory and the
 * file would go unproved. Scramble() is its own inverse, so the same call both builds and reads
 * scrambled files.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "playtime/SharedPreferences.h"
#include "playtime/UserData.h"
#include "support/TempDir.h"

namespace {

class LocalStoreTest : public ::testing::Test {
protected:
    LocalStoreTest() { SharedPreferences::SetSaveFilePath(file); }
    ~LocalStoreTest() override { SharedPreferences::SetSaveFilePath({}); }

    std::string Plain() const {
        return SharedPreferences::Scramble(vz::test::ReadText(file), SharedPreferences::DEFAULT_CODEWORD);
    }

    vz::test::TempDir dir;
    // Built from `dir`, which therefore has to be declared first; the constructor then uses
    // `file`.
    std::filesystem::path file = dir / "ptk.dat";
    std::filesystem::path temp = dir / "ptk.dat~";
};

// Compared as text, so the order of the four arrays is part of the file format.
constexpr const char* EMPTY = R"({"StringData":[],"IntData":[],"FloatData":[],"BoolData":[]})";

} // namespace

TEST_F(LocalStoreTest, AFreshInstallCreatesAnEmptyScrambledFile) {
    // The read alone creates the file, although it only returns the default.
    EXPECT_EQ(SharedPreferences::GetString("ptk.userToken", "none"), "none");
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(Plain(), EMPTY);
    EXPECT_EQ(vz::test::ReadText(file).find("StringData"), std::string::npos) << "not plain JSON on disk";
}

TEST_F(LocalStoreTest, ValuesRoundTripThroughTheFile) {
    SharedPreferences::SetString("ptk.userToken", "a");
    SharedPreferences::SetString("ptk.userToken", "张三的令牌😀");
    SharedPreferences::SetInt("n", 7);
    SharedPreferences::SetFloat("f", 0.5f);
    SharedPreferences::SetBool("b", true);
    // Forces the getters below to load from disk, which also shows that the setters have already
    // written.
    SharedPreferences::DropCache();
    EXPECT_EQ(SharedPreferences::GetString("ptk.userToken"), "张三的令牌😀");
    EXPECT_EQ(SharedPreferences::GetInt("n", 0), 7);
    EXPECT_FLOAT_EQ(SharedPreferences::GetFloat("f", 0), 0.5f);
    EXPECT_TRUE(SharedPreferences::GetBool("b", false));
    // Keys() lists bools before floats and ints, unlike the file, where the ints follow the
    // strings.
    EXPECT_EQ(SharedPreferences::Keys(), (std::vector<std::string>{"ptk.userToken", "b", "f", "n"}))
        << "one item for a key set twice; strings, bools, floats, ints";
    EXPECT_FALSE(std::filesystem::exists(temp));
}

TEST_F(LocalStoreTest, LookupIgnoresCaseButHasKeyDoesNot) {
    SharedPreferences::SetString("ptk.User.AB", "x");
    EXPECT_EQ(SharedPreferences::GetString("PTK.user.ab"), "x");
    EXPECT_FALSE(SharedPreferences::HasKey("PTK.user.ab"));
    EXPECT_TRUE(SharedPreferences::HasKey("ptk.User.AB"));
    // The key exists but holds a string, so an int lookup misses it and returns the default 3.
    EXPECT_EQ(SharedPreferences::GetInt("ptk.User.AB", 3), 3) << "only the array of the default's type";
    SharedPreferences::DeleteKey("ptk.User.AB");
    EXPECT_FALSE(SharedPreferences::HasKey("ptk.User.AB"));
}

TEST_F(LocalStoreTest, ALoneTemporaryFileIsAdopted) {
    SharedPreferences::SetString("k", "v");
    SharedPreferences::DropCache();
    std::filesystem::rename(file, temp); // a write interrupted after the old file went
    // With the main file gone, the first read loads the temporary one and moves it into its place.
    EXPECT_EQ(SharedPreferences::GetString("k"), "v");
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(temp));
}

TEST_F(LocalStoreTest, AStaleTemporaryFileBesideTheStoreIsIgnoredAndReplaced) {
    SharedPreferences::SetString("k", "old");
    // As long as the main file exists it wins, whatever the temporary one holds; the next save
    // then overwrites the leftover and removes it.
    vz::test::WriteText(temp, "half written");
    SharedPreferences::DropCache();
    EXPECT_EQ(SharedPreferences::GetString("k"), "old");
    SharedPreferences::SetString("k", "new");
    SharedPreferences::DropCache();
    EXPECT_EQ(SharedPreferences::GetString("k"), "new");
    EXPECT_FALSE(std::filesystem::exists(temp));
}

TEST_F(LocalStoreTest, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    // Three depths of damage: bytes that do not unscramble to JSON, valid JSON that is not an
    // object, and an item whose key is a number.
    for (const std::string& damage :
         {std::string("plain text"),
          SharedPreferences::Scramble("[1,2]", SharedPreferences::DEFAULT_CODEWORD),
          SharedPreferences::Scramble(R"({"StringData":[{"Key":1}]})",
                                      SharedPreferences::DEFAULT_CODEWORD)}) {
        vz::test::WriteText(file, damage);
        // Without this the store would keep the state of the previous round and never look at the
        // damaged file.
        SharedPreferences::DropCache();
        vz::Log::Capture capture;
        EXPECT_EQ(SharedPreferences::GetString("ptk.userToken", "none"), "none");
        EXPECT_TRUE(capture.Contains({"SAVE FILE IN WRONG FORMAT, CREATING NEW SAVE FILE : "}));
        // The copy holds the bytes as they were found, and each round replaces the copy of the
        // round before.
        EXPECT_EQ(vz::test::ReadText(dir / "ptk.dat.broken"), damage);
        EXPECT_EQ(Plain(), EMPTY);
    }
}

TEST_F(LocalStoreTest, DeleteAllLeavesAValidEmptyFileAndTheCodewordIsASetting) {
    SharedPreferences::SetString("k", "v");
    SharedPreferences::DeleteAll();
    SharedPreferences::DropCache();
    EXPECT_EQ(Plain(), EMPTY);
    SharedPreferences::SetCodeword("0123456789abcdef0123456789abcdef");
    SharedPreferences::SetString("k", "v");
    // Plain() would not do here, since it unscrambles with the default codeword.
    EXPECT_EQ(SharedPreferences::Scramble(vz::test::ReadText(file), "0123456789abcdef0123456789abcdef"),
              R"({"StringData":[{"Key":"k","Value":"v"}],"IntData":[],"FloatData":[],"BoolData":[]})");
    SharedPreferences::SetCodeword("");
}

TEST(UserDataTest, RecordsNeedATokenAndDefaultTheRest) {
    UserData u;
    u.token = "t";
    u.accountType = 2;
    u.age = 14;
    // A record keeps milliseconds, a value beyond 32 bits, whereas the login answer's member of
    // the same name is in seconds.
    u.saveTimeStamp = 1798201800000;
    const auto back = UserData::FromJson(u.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->saveTimeStamp, u.saveTimeStamp);
    EXPECT_EQ(back->age, 14);
    const auto minimal = UserData::FromJson(R"({"token":"x"})");
    ASSERT_TRUE(minimal);
    EXPECT_EQ(minimal->accountType, 0);
    // A missing token, a member of the wrong type, text that is not JSON and a root that is no
    // object each reject the whole record.
    for (const char* bad : {"{}", R"({"token":3})", R"({"token":"x","age":"old"})", "nonsense", "[]"}) {
        EXPECT_FALSE(UserData::FromJson(bad)) << bad;
    }
}
