/*
 * Checks where the program finds its assets and keeps its data, using real folders made inside a
 * temporary one. The asset search is steered by a program path and by which folders exist near it.
 * The data folder is steered by state the whole process shares: the folder given to SetDataDir,
 * HOME and XDG_DATA_HOME. A test that changes this state puts it back before it ends, so the tests
 * do not depend on their order.
 */
#include "engine/platform/Paths.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace vz {
namespace {

TEST(Paths, FindsTheAssetFolderBesideTheProgramThenUnderShare) {
    test::TempDir dir;
    fs::create_directories(dir / "local/assets");
    fs::create_directories(dir / "usr/bin");
    fs::create_directories(dir / "usr/share/virizavo/assets");

    // No program file is created here: only the folder part of the path and the asset folders
    // around it decide the answer.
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

    // Removing the parent takes both levels away, so DataDir itself has to create the folder
    // again, not just SetDataDir.
    fs::remove_all(dir / "a");
    EXPECT_TRUE(fs::is_directory(Paths::DataDir()));
    Paths::SetDataDir({});
}

TEST(Paths, DefaultDataFolderIsTheUsersPreferencePathWithoutSdlInit) {
    test::TempDir dir;
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv; afterwards `old` is only
    // tested for null.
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

// Sets environment variables for one scope and puts the old values back.
class ScopedEnv {
public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // An empty optional means the variable was unset, which differs from being set to "".
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() {
        // Newest first, so a name set twice ends with its oldest value.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            it->second ? ::setenv(it->first.c_str(), it->second->c_str(), 1) : ::unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(Paths, AnEmptyOrRelativeXdgDataHomeCountsAsUnset) {
    test::TempDir dir;
    // The cast gives the list one element type; a bare nullptr beside string literals would not
    // compile.
    for (const char* xdg : {"", "relative/share", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(xdg ? xdg : "(unset)");
        ScopedEnv env;
        env.Set("HOME", dir.path().c_str());
        env.Set("XDG_DATA_HOME", xdg);
        EXPECT_EQ(Paths::DefaultDataDir(), dir / ".local/share/Virizavo/Virizavo");
        EXPECT_TRUE(fs::is_directory(dir / ".local/share/Virizavo/Virizavo"));
    }
}

TEST(Paths, WithoutAnAbsoluteXdgDataHomeOrHomeThereIsNoDataFolder) {
    test::TempDir dir;
    const fs::path cwd = fs::current_path();
    fs::current_path(dir.path()); // a relative folder would land here
    for (const char* home : {"", "relative/home", static_cast<const char*>(nullptr)}) {
        for (const char* xdg : {"", "relative/share", static_cast<const char*>(nullptr)}) {
            SCOPED_TRACE(std::string("HOME=") + (home ? home : "(unset)") +
                         " XDG_DATA_HOME=" + (xdg ? xdg : "(unset)"));
            ScopedEnv env;
            env.Set("HOME", home);
            env.Set("XDG_DATA_HOME", xdg);
            EXPECT_EQ(Paths::DefaultDataDir(), fs::path());
        }
    }
    // Step out before the temporary folder goes away.
    fs::current_path(cwd);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(Paths, WriteProblemNamesAFolderThatCannotBeCreatedOrWritten) {
    test::TempDir dir;
    EXPECT_EQ(Paths::WriteProblem(dir / "new/folder"), "");
    EXPECT_TRUE(fs::is_directory(dir / "new/folder"));
    EXPECT_TRUE(fs::is_empty(dir / "new/folder")); // the probe is gone
    test::WriteText(dir / "file", "x");
    // A plain file cannot hold a folder, so this fails whatever rights the user has.
    EXPECT_NE(Paths::WriteProblem(dir / "file/data").find("cannot be created"), std::string::npos);
}

} // namespace
} // namespace vz
