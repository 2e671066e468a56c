/*
 * Tests run small JSONL scenario sources through the scenario tools and inspect the outcome. A
 * test writes its source files under the fixture's root, loads them into a scenario while problems
 * collect in `errors`, and then either writes the two databases and queries them, or compares the
 * scenario with a made-up asset and level folder. Loading has to come first, and its error list
 * must be empty before the result is used further.
 */
#include "db/DbTestEnv.h"
#include "scenario/ScenarioChecker.h"
#include "scenario/ScenarioMapImages.h"
#include "scenario/ScenarioSource.h"
#include "scenario/ScenarioWriter.h"

#include <gmock/gmock.h>

using namespace dbtest;
using ::testing::HasSubstr;

namespace {

class ScenarioToolTest : public DbTestEnv {
protected:
    // Creates the parent folders first, because an ofstream does not make them and would fail
    // without a sound. The temporary stream closes at the end of its statement, so the text is on
    // disk before Load reads it.
    void Write(const std::string& name, const std::string& text) {
        fs::create_directories((root / "src" / name).parent_path());
        std::ofstream(root / "src" / name) << text;
    }
    // Lays down the two lookup files that the sections build on; the object rows in the tests
    // refer to objNameId 1 from here.
    void Base() {
        Write("ObjName.jsonl", R"({"objNameId": 1, "fileName": "Prefabs/Mika", "chrName": "Mika"})"
                               "\n");
        Write("MapMoveEvent.jsonl", R"({"entranceId": 101, "mapId": 110, "posX": 2, "posY": 6})"
                                    "\n");
    }
    // Bad rows do not throw; they end up in `errors`, so a caller has to look there before
    // trusting the returned scenario.
    scenario::Scenario Load() { return scenario::LoadScenario(root / "src", errors); }
    // Joins the messages into one text, so that a substring matcher finds a message wherever it
    // stands and a failing assertion can print them all.
    std::string AllErrors() const {
        std::string all;
        for (const auto& e : errors) {
            all += e + "\n";
        }
        return all;
    }
    std::vector<std::string> errors;
};

TEST_F(ScenarioToolTest, BuildsBothDatabasesFromASmallScenario) {
    Base();
    Write(
        "sections/section-0.jsonl",
        "# opening\n"
        R"({"eventId": -109, "eventType": "WaitTime", "eventCommand": "1.0"})"
        "\n"
        R"({"eventId": -109, "eventType": "Talk", "eventCommand": "ミカ:0:0:0:0:0", "mainText": "やあ", "mainTextCH": "你好"})"
        "\n"
        R"({"objId": 1001, "mapId": 109, "posX": 3, "posY": 4, "objType": "character", "objNameId": 1, "rotate": 1, "hasEvent": true})"
        "\n");
    auto scene = Load();
    ASSERT_TRUE(errors.empty()) << AllErrors();
    std::string failure;
    ASSERT_TRUE(scenario::WriteDatabases(scene, assets, failure)) << failure;

    // Pairs of orderId and stored type number: the two rows of event -109 are numbered 0 and 1 in
    // file order, and the "# opening" line takes no number.
    EXPECT_EQ(Scalar(AssetDb("OriginVirizavo.db"),
                     "SELECT group_concat(orderId || ':' || eventType) FROM EventFlow;"),
              "0:12,1:0");
    // The source row has no Chinese command, so the column repeats the plain one, while mainTextCH
    // keeps its own text.
    EXPECT_EQ(Scalar(AssetDb("OriginVirizavo.db"),
                     "SELECT eventCommandCH || '|' || mainTextCH FROM EventFlow "
                     "WHERE orderId = 1;"),
              "ミカ:0:0:0:0:0|你好");
    // The source says rotate 1 with hasEvent true, yet 5 is stored: the writer does not copy the
    // member over unchanged.
    EXPECT_EQ(Scalar(AssetDb("OriginVirizavo.db"), "SELECT rotate FROM MapObjFlow;"), "5");
    // No source file supplies these rows; the writer has to create the 8 slots and 4 states
    // itself.
    EXPECT_EQ(Count(AssetDb("Virizavo.db"), "SaveSlot"), 8);
    EXPECT_EQ(Count(AssetDb("Virizavo.db"), "GameState"), 4);
    EXPECT_EQ(Count(AssetDb("Virizavo.db"), "CurrentEvent") + Count(AssetDb("Virizavo.db"), "CurrentMapObj"),
              0);
    EXPECT_EQ(Count(AssetDb("Virizavo.db"), "ObjName"), 1);
}

TEST_F(ScenarioToolTest, BadRowsAreRejectedWithFileAndLine) {
    Base();
    Write("sections/section-3.jsonl",
          R"({"eventId": 5, "eventType": "Dance"})"
          "\n"
          R"({"eventId": 5, "eventType": "Talk", "mainText": 12})"
          "\n\n"
          R"({"objId": 1001, "posX": 1, "objType": "still", "objNameId": 1})"
          "\n"
          R"({"objId": 1002, "posX": 1, "posY": 1, "objType": "still", "objNameId": 1, "colour": 3})"
          "\n"
          "{not json\n");
    Load();
    const std::string file = (root / "src" / "sections" / "section-3.jsonl").string();
    EXPECT_THAT(AllErrors(), HasSubstr(file + ":1: unknown eventType \"Dance\""));
    EXPECT_THAT(AllErrors(), HasSubstr(file + ":2: member \"mainText\" must be a text"));
    EXPECT_THAT(AllErrors(), HasSubstr(file + ":4: missing member \"posY\""));
    EXPECT_THAT(AllErrors(), HasSubstr(file + ":5: unknown member \"colour\""));
    EXPECT_THAT(AllErrors(), HasSubstr(file + ":6: not a JSON object"));
}

TEST_F(ScenarioToolTest, CheckerReportsMapImageValuesAndMapsWithoutAPicture) {
    Base();
    // Values 0 to 3 and 10 (which needs no template): 1 and 2 are configured, only 1 exists.
    std::string rows;
    for (const char* value : {"0", "1", "2", "3", "10"}) {
        rows += std::string(R"({"eventId": 7, "eventType": "ChangeMapImageSet", "eventCommand": ")") + value +
                "\"}\n";
    }
    Write("sections/section-0.jsonl", rows);
    const fs::path gameAssets = root / "assets";
    fs::create_directories(gameAssets / "scenes");
    fs::create_directories(gameAssets / "Prefabs");
    std::ofstream(gameAssets / "scenes" / "Main.json")
        << R"({"objects": [{"name": "MapManager", "components": [
        {"type": "MapBox", "mapImagePrefab": ["", "Prefabs/Room102"],
         "mapPartsImagePrefab": ["Prefabs/Part1", "Prefabs/Part2"]}]}]})";
    // Part2 is left out, which makes value 2 a configured template without a file. Of the three
    // levels below, 113 is the one with no prefab bearing its number.
    for (const char* prefab : {"Part1", "Room102", "MapImage_109"}) {
        std::ofstream(gameAssets / "Prefabs" / (std::string(prefab) + ".json")) << "{}";
    }
    fs::create_directories(root / "Levels");
    for (const char* map : {"102", "109", "113"}) {
        std::ofstream(root / "Levels" / (std::string(map) + ".tmx")) << "<map/>";
    }
    auto scene = Load();
    ASSERT_TRUE(errors.empty()) << AllErrors();
    scenario::MapImageTemplates templates;
    std::string failure;
    ASSERT_TRUE(scenario::ReadMapImageTemplates(gameAssets / "scenes" / "Main.json", templates, failure))
        << failure;
    // Replaces the loader's list, which was just asserted empty, so the checks below see the
    // checker's messages alone.
    errors = scenario::CheckMapImages(scene, templates, gameAssets, root / "Levels");

    const std::string file = (root / "src" / "sections" / "section-0.jsonl").string();
    EXPECT_THAT(AllErrors(), HasSubstr(file + ":1: ChangeMapImageSet: value 0 needs map picture 36"));
    EXPECT_THAT(AllErrors(), ::testing::Not(HasSubstr(file + ":2:")));
    EXPECT_THAT(AllErrors(), HasSubstr(file + ":3: ChangeMapImageSet: value 2: template \"Prefabs/Part2\""));
    EXPECT_THAT(AllErrors(), HasSubstr(file + ":4: ChangeMapImageSet: value 3 needs map part 3"));
    EXPECT_THAT(AllErrors(), ::testing::Not(HasSubstr(file + ":5:")));
    EXPECT_THAT(AllErrors(), HasSubstr("113.tmx:0: map 113 has no picture (\"Prefabs/MapImage_113\""));
    EXPECT_THAT(AllErrors(), ::testing::Not(HasSubstr("map 102")));
    EXPECT_THAT(AllErrors(), ::testing::Not(HasSubstr("map 109")));
    // Values 0, 2 and 3 plus map 113 make four; the count catches extra messages that the checks
    // above do not name.
    EXPECT_EQ(errors.size(), 4u) << AllErrors();
}

} // namespace
