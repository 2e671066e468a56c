/*
 * Checks the level loader: which parts of a map file become cells and titles, what is skipped with
 * a warning, and what makes it refuse the file. Many inputs sit in tables; an entry's text goes
 * through Load, Cells turns layer 0 into rows for comparison, and a log capture opened before Load
 * shows what was reported. Small maps are built by MapWithData or written inline, while files
 * saved by Tiled come from the fixtures folder.
 */
#include "map/TMXLoader.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<int>>;

// Copies the layer into rows[y][x], so that whole grids can be compared at once. A layer of height
// 0 gives no rows.
Rows Cells(const Layer2D& layer) {
    Rows rows(static_cast<std::size_t>(layer.Height()));
    for (int y = 0; y < layer.Height(); ++y) {
        for (int x = 0; x < layer.Width(); ++x) {
            rows[static_cast<std::size_t>(y)].push_back(layer.Get(x, y));
        }
    }
    return rows;
}

// The data goes into the XML as it is, which lets a case pass a CDATA section; markup characters
// in it are read as XML.
std::string MapWithData(int width, int height, const std::string& data) {
    return "<map><layer name=\"t\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\"><data encoding=\"csv\">" + data + "</data></layer></map>";
}

// Binary mode keeps the file's line ends. A file that cannot be opened yields an empty string, so
// the failure shows in the assertions of the caller.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(VZ_SOURCE_DIR) + "/tests/map/fixtures/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct CsvCase {
    const char* what;
    int width;
    int height;
    std::string data;
    Rows rows;
};

// With as many lines as the map is high, each line fills its own row: 1,2,3 over 5,6,7 in a 2 × 2
// map gives 1 2 and 5 6, where a flat reading would give 1 2 and 3 5. Among the bad tokens,
// 2147483648 is one past the 32-bit maximum and "- 1" parts the sign from its digit.
TEST(TMXLoader, ReadsCsvRowsAsWritten) {
    const std::vector<CsvCase> cases = {
        {"empty pieces around lines are not rows", 3, 2, "\n0,1,0,\n101,0,1\n", {{0, 1, 0}, {101, 0, 1}}},
        {"an empty token does not advance the column", 3, 1, "5,,7", {{5, 7, 0}}},
        {"a line of spaces is a row", 2, 2, "   \n1,2", {{0, 0}, {1, 2}}},
        {"an empty line between rows is not a row", 2, 2, "1,2\n\n3,4", {{1, 2}, {3, 4}}},
        {"spaces and signs", 3, 1, " 4 , -2 ,+3", {{4, -2, 3}}},
        {"bad tokens are skipped", 3, 1, "x,2147483648,9,0x1,- 1,3", {{9, 3, 0}}},
        {"32-bit limits", 2, 1, "-2147483648,2147483647", {{-2147483648, 2147483647}}},
        {"values beyond the width are dropped", 2, 2, "1,2,3\n5,6,7", {{1, 2}, {5, 6}}},
        {"missing values stay 0", 2, 2, "1", {{1, 0}, {0, 0}}},
        {"carriage returns", 2, 2, "\r\n1,2,\r\n3,4,\r\n", {{1, 2}, {3, 4}}},
        {"CDATA text", 2, 1, "<![CDATA[7,8]]>", {{7, 8}}},
    };
    for (const auto& c : cases) {
        TMXLoader loader;
        ASSERT_TRUE(loader.Load("Levels/csv", MapWithData(c.width, c.height, c.data), false)) << c.what;
        EXPECT_EQ(Cells(loader.GetLayer(0)), c.rows) << c.what;
    }
}

// Three lines cannot be the rows of a map of height 2, so 0,1 over 0,101 over 0,1 is read as six
// values and cut at width 3: 0 1 0 and 101 0 1.
TEST(TMXLoader, ReadsDataWhoseLinesAreNotRowsAsOneFlatList) {
    struct FlatCase {
        const char* what;
        int width;
        int height;
        std::string data;
        Rows rows;
        // True when the number of usable values differs from width × height. The entry 1,x,2,3,4
        // has five tokens but four values for its 2 × 2 cells, so no warning is due.
        bool warns;
    };
    const std::vector<FlatCase> cases = {
        {"one line", 3, 2, "\n0,1,0,101,0,1\n", {{0, 1, 0}, {101, 0, 1}}, false},
        {"lines wrapped at another width", 3, 2, "0,1\n0,101\n0,1", {{0, 1, 0}, {101, 0, 1}}, false},
        {"too few values", 2, 2, "1,2,3", {{1, 2}, {3, 0}}, true},
        {"too many values", 2, 2, "1,2,3,4,5,6", {{1, 2}, {3, 4}}, true},
        {"bad tokens do not take a cell", 2, 2, "1,x,2,3,4", {{1, 2}, {3, 4}}, false},
    };
    for (const auto& c : cases) {
        vz::Log::Capture capture;
        TMXLoader loader;
        ASSERT_TRUE(loader.Load("Levels/flat", MapWithData(c.width, c.height, c.data), false)) << c.what;
        EXPECT_EQ(Cells(loader.GetLayer(0)), c.rows) << c.what;
        EXPECT_EQ(capture.Contains({"Levels/flat", "cells but its data holds"}), c.warns) << c.what;
    }
}

TEST(TMXLoader, WarnsOnceAboutSkippedTokens) {
    vz::Log::Capture capture;
    TMXLoader loader;
    // Both bad tokens stand on the second line, which the message calls row 1, counting from 0;
    // the first of them is the one quoted.
    ASSERT_TRUE(loader.Load("Levels/skip", MapWithData(2, 2, "1,2,\n3,2147483649,oops"), false));
    EXPECT_TRUE(capture.Contains({"Levels/skip", "skipped 2", "\"2147483649\"", "row 1"}));
}

TEST(TMXLoader, OutsideCellsReadMinusOneAndIgnoreWrites) {
    TMXLoader loader;
    ASSERT_TRUE(loader.Load("Levels/r", MapWithData(3, 2, "1,1,1\n1,1,1"), false));
    Layer2D layer = loader.GetLayer(0);
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}}) {
        EXPECT_EQ(layer.Get(x, y), -1);
        layer.Set(x, y, 7);
        EXPECT_EQ(layer.Get(x, y), -1);
    }
    // Catches a write that lands in a real cell: with cells stored row by row at width 3, an
    // unchecked (3,0) would share index 3 with (0,1).
    EXPECT_EQ(Cells(layer), (Rows{{1, 1, 1}, {1, 1, 1}}));
}

TEST(TMXLoader, LastLayerOfEveryMapWins) {
    // Layer B wins although its map sits inside another element. The Layer element with a capital
    // L does not count, as XML names are case-sensitive, hence 2 layers and the cells 2,3 instead
    // of 9.
    const std::string text =
        "<world><map><layer name=\"A\" nameCH=\"甲\" width=\"1\" height=\"1\"><data>1</data></layer></map>"
        "<x><map><layer name=\"B\" nameCH=\"乙\" width=\"2\" height=\"1\"><data>2,3</data>"
        "</layer><Layer name=\"C\" width=\"1\" height=\"1\"><data>9</data></Layer></map></x>"
        "</world>";
    for (bool chinese : {false, true}) {
        vz::Log::Capture capture;
        TMXLoader loader;
        ASSERT_TRUE(loader.Load("Levels/two", text, chinese)) << loader.FailureReason();
        EXPECT_TRUE(capture.Contains({"Levels/two", "2 layers"}));
        EXPECT_EQ(loader.GetLayer(0).MapTitle(), chinese ? "乙" : "B");
        EXPECT_EQ(Cells(loader.GetLayer(0)), (Rows{{2, 3}}));
    }
}

TEST(TMXLoader, ChineseTitleOnlyWhenAsked) {
    const std::string withCH =
        "<map><layer name=\"倉庫\" nameCH=\"仓库\" width=\"1\" height=\"1\"><data>0</data>"
        "</layer></map>";
    const std::string withoutCH =
        "<map><layer name=\"倉庫\" width=\"1\" height=\"1\"><data>0</data></layer></map>";
    // One loader serves three loads, so each has to replace the previous title. The text without
    // nameCH is loaded with the Chinese title off, because asking for it would fail the load.
    TMXLoader loader;
    ASSERT_TRUE(loader.Load("Levels/t", withCH, true));
    EXPECT_EQ(loader.GetLayer(0).MapTitle(), "仓库");
    ASSERT_TRUE(loader.Load("Levels/t", withCH, false));
    EXPECT_EQ(loader.GetLayer(0).MapTitle(), "倉庫");
    ASSERT_TRUE(loader.Load("Levels/t", withoutCH, false));
    EXPECT_EQ(loader.GetLayer(0).MapTitle(), "倉庫");
}

struct BadCase {
    const char* what;
    // An empty optional stands for a file that does not exist, as opposed to one with unusable
    // text.
    std::optional<std::string> text;
    bool chinese;
    const char* reason;
};

// One broken layer rejects the whole file: the last case has a good first layer and still builds
// nothing, and its message counts layers from 1. The huge case asks for 100000 × 100000 cells, ten
// thousand million, beyond a 32-bit int. A data element that is not the layer's first child is not
// accepted, and a line break alone does not count as text.
TEST(TMXLoader, BrokenFilesBuildNothingAndSayWhy) {
    const std::string data = "<data encoding=\"csv\">1,1</data>";
    const std::vector<BadCase> cases = {
        {"missing file", std::nullopt, false, "missing"},
        {"not XML", "<map><layer>", false, "not well-formed XML"},
        {"no layer", "<map><group/></map>", false, "no map element with a layer"},
        {"no width", "<map><layer name=\"a\" height=\"1\">" + data + "</layer></map>", false,
         "lacks \"width\""},
        {"no height", "<map><layer name=\"a\" width=\"2\">" + data + "</layer></map>", false,
         "lacks \"height\""},
        {"no name", "<map><layer width=\"2\" height=\"1\">" + data + "</layer></map>", false,
         "lacks \"name\""},
        {"no Chinese name", "<map><layer name=\"a\" width=\"2\" height=\"1\">" + data + "</layer></map>",
         true, "lacks \"nameCH\""},
        {"width not a number", "<map><layer name=\"a\" width=\"2x\" height=\"1\">" + data + "</layer></map>",
         false, "\"width\" is not an integer"},
        {"negative height", "<map><layer name=\"a\" width=\"2\" height=\"-1\">" + data + "</layer></map>",
         false, "\"height\" is negative"},
        {"huge", "<map><layer name=\"a\" width=\"100000\" height=\"100000\">" + data + "</layer></map>",
         false, "too large"},
        {"first child not data",
         "<map><layer name=\"a\" width=\"2\" height=\"1\"><x/>" + data + "</layer></map>", false,
         "no data element"},
        {"data without text", "<map><layer name=\"a\" width=\"2\" height=\"1\"><data>\n</data></layer></map>",
         false, "no CSV text"},
        {"chunked data",
         "<map><layer name=\"a\" width=\"2\" height=\"1\"><data><chunk/></data></layer></map>", false,
         "no CSV text"},
        {"base64 data",
         "<map><layer name=\"a\" width=\"2\" height=\"1\"><data "
         "encoding=\"base64\">AQAAAA==</data></layer></map>",
         false, "\"base64\", not CSV"},
        {"a later layer broken",
         "<map><layer name=\"a\" width=\"2\" height=\"1\">" + data +
             "</layer><layer name=\"b\" width=\"2\">" + data + "</layer></map>",
         false, "layer 2 lacks \"height\""},
    };
    for (const auto& c : cases) {
        vz::Log::Capture capture;
        TMXLoader loader;
        // Refers to the string in the case table, which outlives the Load call.
        std::optional<std::string_view> text;
        if (c.text) {
            text = *c.text;
        }
        EXPECT_FALSE(loader.Load("Levels/bad", text, c.chinese)) << c.what;
        EXPECT_NE(loader.FailureReason().find(c.reason), std::string::npos)
            << c.what << ": " << loader.FailureReason();
        EXPECT_TRUE(capture.Contains({"Levels/bad", "not built", c.reason})) << c.what;
        // After a failure layer 0 can still be asked for and behaves as a 0 × 0 grid, where even
        // (0,0) lies outside.
        const Layer2D& layer = loader.GetLayer(0);
        EXPECT_EQ(layer.Width(), 0) << c.what;
        EXPECT_EQ(layer.Height(), 0) << c.what;
        EXPECT_EQ(layer.Get(0, 0), -1) << c.what;
    }
}

TEST(TMXLoader, LoadsMapsSavedByTiled) {
    struct TiledCase {
        const char* file;
        const char* title;
        const char* titleCH;
    };
    // The three files must give this same 4 × 3 grid without a log line about skipped tokens or
    // gids.
    const Rows expected = {{0, 1, 1, 0}, {0, 0, 135, 2}, {100, 0, 0, 901}};
    for (const auto& c : {TiledCase{"tiled_external_tileset.tmx", "地下倉庫", "地下仓库"},
                          TiledCase{"tiled_embedded_tileset.tmx", "屋上", "屋顶"},
                          TiledCase{"tiled_one_line.tmx", "地下倉庫", "地下仓库"}}) {
        for (bool chinese : {false, true}) {
            vz::Log::Capture capture;
            TMXLoader loader;
            ASSERT_TRUE(loader.Load(c.file, ReadFixture(c.file), chinese))
                << c.file << ": " << loader.FailureReason();
            EXPECT_EQ(loader.GetLayer(0).MapTitle(), chinese ? c.titleCH : c.title) << c.file;
            EXPECT_EQ(Cells(loader.GetLayer(0)), expected) << c.file;
            EXPECT_FALSE(capture.Contains({c.file, "skipped"})) << c.file;
            EXPECT_FALSE(capture.Contains({c.file, "gid"})) << c.file;
        }
    }
}

TEST(TMXLoader, WarnsWhenTheTileSetDoesNotStartAtOne) {
    vz::Log::Capture capture;
    TMXLoader loader;
    const std::string text =
        "<map><tileset firstgid=\"3\" source=\"cells.tsx\"/>"
        "<layer name=\"a\" width=\"1\" height=\"1\"><data encoding=\"csv\">4</data></layer></map>";
    ASSERT_TRUE(loader.Load("Levels/gid", text, false));
    // The value stays 4 as written and is not shifted by the firstgid of 3; the map loads and the
    // mismatch is just reported.
    EXPECT_EQ(loader.GetLayer(0).Get(0, 0), 4);
    EXPECT_TRUE(capture.Contains({"Levels/gid", "cells.tsx", "gid 3"}));
}

} // namespace

namespace {

// A map of the story (the harbour warehouse), opened in Tiled 1.8 and saved again
// (`tiled --export-map tmx`): the game reads the same grid and both titles from the saved file.
TEST(TMXLoader, AStoryMapSurvivesASaveInTiled) {
    std::ifstream in(std::string(VZ_SOURCE_DIR) + "/assets/Levels/111.tmx", std::ios::binary);
    std::stringstream authored;
    authored << in.rdbuf();
    const std::string saved = ReadFixture("warehouse_saved_by_tiled.tmx");
    // Guards the comparison below: a fixture that was merely a copy of the authored file would
    // match it and prove nothing.
    ASSERT_NE(saved.find("tiledversion=\"1.8.2\""), std::string::npos) << "the fixture is Tiled's own output";
    for (bool chinese : {false, true}) {
        TMXLoader before, after;
        ASSERT_TRUE(before.Load("Levels/111", authored.str(), chinese)) << before.FailureReason();
        ASSERT_TRUE(after.Load("Levels/111", saved, chinese)) << after.FailureReason();
        // Comparing before with after alone would also pass if both titles were wrong in the same
        // way, so the expected text is spelt out.
        EXPECT_EQ(after.GetLayer(0).MapTitle(), chinese ? "港口仓库" : "港の倉庫");
        EXPECT_EQ(after.GetLayer(0).MapTitle(), before.GetLayer(0).MapTitle());
        EXPECT_EQ(Cells(after.GetLayer(0)), Cells(before.GetLayer(0)));
    }
}

} // namespace
