#include "engine/platform/Paths.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace vz {
namespace {

TEST(Paths, FindsTheAssetFolderBesideTheProgramThenUnderShare) {
    test::TempDir dir;
    fs::create_directories(dir / "local/assets");
    fs::create_directories(dir / "usr/bin");
    fs::create_directories(dir / "usr/share/virizavo/assets");

    EXPECT_EQ(Paths::FindAssetDir(dir / "local/virizavo"), dir / "local/assets");
    EXPECT_EQ(Paths::FindAssetDir(dir / "usr/bin/virizavo"), dir / "usr/share/virizavo/assets");
    EXPECT_EQ(Paths::FindAssetDir(dir / "elsewhere/virizavo"), fs::path());

    // Beside the program wins over the install prefix.
    fs::create_directories(dir / "usr/bin/assets");
    EXPECT_EQ(Paths::FindAssetDir(dir / "usr/bin/virizavo"), dir / "usr/bin/assets");
}

TEST(Paths, DataFolderIsCreatedWhenMissing) {
    test::TempDir dir;
    Paths::SetDataDir(dir / "a/b");
    EXPECT_EQ(Paths::DataDir(), dir / "a/b");
    EXPECT_TRUE(fs::is_directory(dir / "a/b"));

    fs::remove_all(dir / "a");
    EXPECT_TRUE(fs::is_directory(Paths::DataDir()));
    Paths::SetDataDir({});
}

TEST(Paths, DefaultDataFolderIsTheUsersPreferencePathWithoutSdlInit) {
    test::TempDir dir;
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);

    EXPECT_EQ(Paths::DefaultDataDir(), dir / "Virizavo/Virizavo");
    EXPECT_TRUE(fs::is_directory(dir / "Virizavo/Virizavo"));

    if (old) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

} // namespace
} // namespace vz
