// `make install` into a fresh prefix, then the installed program plays from its own share/ folder.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "state/ConstUtil.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

// Install, run and uninstall share one test because each stage works on what the one before left
// in the temporary prefix. The ASSERT lines end it where later checks would have nothing to look
// at.
TEST(Install, TheInstalledProgramFindsItsAssetsAndRunsAScript) {
    vz::test::TempDir dir;
    const fs::path prefix = dir.path() / "prefix";
    // --prefix overrides the prefix the build was configured with, so the files land in the
    // temporary folder.
    auto installed = vz::test::RunProgram("cmake", "--install " + std::string(VZ_BINARY_DIR) + " --prefix " +
                                                       prefix.string() + " --strip");
    ASSERT_EQ(installed.code, 0) << installed.output;

    const fs::path program = prefix / "bin" / "virizavo";
    ASSERT_TRUE(fs::exists(program));
    // VZ_PROGRAM is the build's own binary, which --strip leaves alone. The strict comparison
    // therefore needs a build that still carries symbols.
    EXPECT_LT(fs::file_size(program), fs::file_size(VZ_PROGRAM)) << "the installed program is stripped";
    EXPECT_TRUE(fs::is_directory(prefix / "share" / "virizavo" / "assets" / "scenes"));
    EXPECT_TRUE(fs::exists(prefix / "share" / "icons" / "hicolor" / "256x256" / "apps" / "virizavo.png"));
    std::ifstream desktop(prefix / "share" / "applications" / "virizavo.desktop");
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string entry((std::istreambuf_iterator<char>(desktop)), std::istreambuf_iterator<char>());
    EXPECT_NE(entry.find("Exec=virizavo"), std::string::npos);
    EXPECT_NE(entry.find("Icon=virizavo"), std::string::npos);

    // No --asset-dir: the program must find share/virizavo/assets from where it lies.
    const auto script = dir.Write("play.txt", "wait 1\nkey Escape\nwait 0.5\n");
    const auto dump = dir.path() / "state.json";
    auto run = vz::test::RunProgram(program.string(), "--headless --new-game --data-dir " +
                                                          (dir.path() / "data").string() + " --script " +
                                                          script.string() + " --dump-state " + dump.string());
    ASSERT_EQ(run.code, 0) << run.output;
    // The folder name in the output is what proves the lookup: a program that fell back to the
    // build tree's assets could pass the state checks below as well.
    EXPECT_NE(run.output.find((prefix / "share" / "virizavo" / "assets").string()), std::string::npos)
        << run.output;
    std::ifstream in(dump);
    const auto state = nlohmann::json::parse(in);
    EXPECT_EQ(state["scene"], "Main");
    EXPECT_EQ(state["map"]["id"], 109);

    // The software centres' description: valid, and of the one version the program tells.
    const fs::path metainfo = prefix / "share" / "metainfo" / "com.example.virizavo.metainfo.xml";
    ASSERT_TRUE(fs::exists(metainfo));
    std::ifstream meta(metainfo);
    const std::string xml((std::istreambuf_iterator<char>(meta)), std::istreambuf_iterator<char>());
    EXPECT_NE(xml.find(std::string("release version=\"") + ConstUtil::Game::APP_VER + "\""),
              std::string::npos);
    // --no-net keeps the validator from checking web links, so the result does not depend on a
    // connection.
    auto valid = vz::test::RunProgram("appstreamcli", "validate --no-net --pedantic " + metainfo.string());
    EXPECT_EQ(valid.code, 0) << valid.output;

    // `make uninstall` takes back every installed file.
    auto removed = vz::test::RunProgram("make", "-s -C " + std::string(VZ_SOURCE_DIR) +
                                                    " uninstall BUILD=" + std::string(VZ_BINARY_DIR));
    // No prefix is passed, so the target must learn it from the build folder, where cmake
    // --install leaves its list of installed files. The install above has just rewritten that
    // list.
    EXPECT_EQ(removed.code, 0) << removed.output;
    EXPECT_FALSE(fs::exists(program));
    EXPECT_FALSE(fs::exists(metainfo));
    EXPECT_FALSE(fs::exists(prefix / "share" / "virizavo")) << "the emptied asset folders stay";
}
