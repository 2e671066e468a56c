// The real scenario, copied and damaged one fault at a time: the checker must name the file and the
// line of each fault, and the undamaged copy must be clean.
#include "scenario/ScenarioChecker.h"
#include "scenario/ScenarioGraph.h"
#include "scenario/ScenarioMapImages.h"
#include "scenario/ScenarioSource.h"
#include "scenario/ScenarioUnused.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The file is read in binary, so line ends and bytes that are not valid UTF-8 come back unchanged
// and a rewritten copy differs just where it was damaged. A file that cannot be opened gives an
// empty string, which lets Append start a new file.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts newline characters, so the result equals the number of the last line when the text ends
// with a newline. Append makes sure of that before it calls this.
int LineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A copy of scenario/ and assets/Levels that one case may damage.
class Copy {
public:
    // Damage is done to these copies and the source tree stays as it is. The maps land in Levels
    // directly under the temporary folder, not in assets/Levels, so paths given to Path and
    // Replace start with "Levels/".
    Copy() {
        fs::copy(fs::path(VZ_SOURCE_DIR) / "scenario", dir_ / "scenario", fs::copy_options::recursive);
        fs::copy(fs::path(VZ_SOURCE_DIR) / "assets/Levels", dir_ / "Levels", fs::copy_options::recursive);
    }
    fs::path Path(const std::string& relative) const { return dir_ / relative; }

    // Appends a line to a file; returns "file:line" of the new line.
    std::string Append(const std::string& relative, const std::string& line) const {
        const fs::path file = Path(relative);
        std::string text = ReadFile(file);
        if (!text.empty() && text.back() != '\n') {
            text += '\n';
        }
        text += line + "\n";
        // The stream is a temporary that closes at the end of the statement, so the whole text is
        // on disk before Check reads the file again.
        std::ofstream(file, std::ios::binary) << text;
        return file.string() + ":" + std::to_string(LineCount(text));
    }
    // Replaces the first occurrence of `from`; returns "file:line" of the line it was on.
    std::string Replace(const std::string& relative, const std::string& from, const std::string& to) const {
        const fs::path file = Path(relative);
        std::string text = ReadFile(file);
        const size_t at = text.find(from);
        if (at == std::string::npos) {
            // A text that is not found means that the scenario has changed under the test. The
            // failure is recorded without stopping, the file stays untouched, and the empty result
            // gives the caller no location.
            ADD_FAILURE() << from << " is not in " << file;
            return {};
        }
        const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
        text.replace(at, from.size(), to);
        std::ofstream(file, std::ios::binary) << text;
        return file.string() + ":" + std::to_string(line);
    }

    // "file:line" of the first line of a file that contains `text`.
    std::string FirstLineWith(const std::string& relative, const std::string& text) const {
        std::istringstream in(ReadFile(Path(relative)));
        std::string line;
        // Counts from 1 as Append and Replace do, so the three location strings have the same form
        // and can be compared with the start of a finding.
        for (int n = 1; std::getline(in, line); ++n) {
            if (line.find(text) != std::string::npos) {
                return Path(relative).string() + ":" + std::to_string(n);
            }
        }
        ADD_FAILURE() << text << " is not in " << relative;
        return {};
    }

    // Gathers the findings of three stages in one list: loading, structure, then content. The
    // tests compare the complete list, so a fault that two stages report would show up as two
    // entries.
    std::vector<std::string> Check() const {
        std::vector<std::string> out;
        const scenario::Scenario s = scenario::LoadScenario(Path("scenario"), out);
        const auto structural = scenario::StructuralErrors(s);
        out.insert(out.end(), structural.begin(), structural.end());
        // The maps come from the damaged copy, but the other assets are read from the source tree.
        // Damage to anything besides the scenario and Levels would therefore need a further copy.
        const auto found = scenario::CheckScenario(
            s, scenario::AssetFolders{Path("Levels"), fs::path(VZ_SOURCE_DIR) / "assets"});
        out.insert(out.end(), found.begin(), found.end());
        return out;
    }

private:
    // The damage functions take a const Copy and still change files, because const covers this
    // member and not what lies on disk.
    vz::test::TempDir dir_;
};

// An empty list gives an empty string. Comparing with "" therefore checks for no findings and
// prints the unexpected ones when it fails.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) {
        all += l + "\n";
    }
    return all;
}

// Most cases append to this section, and Row places its events on map 110, so positions in those
// commands are cells of that map.
constexpr const char* SECTION = "scenario/sections/section-6.jsonl";

// `type` goes in without quotes, so a caller writes "\"Choice\"" for a name and "35" for a number.
// `extra` follows the closing quote of the command and must begin with a comma. Row("35", "0")
// ends in "eventType": 35, "eventCommand": "0"}.
std::string Row(const std::string& type, const std::string& command, const std::string& extra = "") {
    return R"({"eventId": 1002, "mapId": 110, "eventType": )" + type + R"(, "eventCommand": ")" + command +
           "\"" + extra + "}";
}

// One way to damage a copy, with the finding it must cause. `message` is searched for as a part of
// the finding, so it can leave out details that may change.
struct DamageCase {
    const char* fault;
    std::function<std::string(const Copy&)> damage; // returns "file:line" the checker must name
    const char* message;
};

// The table is built on the first call and kept. Its functions capture nothing and work on the
// copy they are given, so one case leaves nothing behind for the next.
const std::vector<DamageCase>& Cases() {
    static const std::vector<DamageCase> cases = {
        {"unknown command code", [](const Copy& c) { return c.Append(SECTION, Row("35", "0")); },
         "unknown eventType 35"},
        {"answers against sections",
         [](const Copy& c) {
             // The command holds three sections separated by colons, while each text holds two
             // answers separated by a bar.
             return c.Append(SECTION, Row("\"Choice\"", "0:0:0",
                                          R"(, "mainText": "はい|いいえ", "mainTextCH": "是|不")"));
         },
         "Choice (JP): 3 section(s) but 2 answer(s)"},
        {"Chinese answers against sections",
         [](const Copy& c) {
             // The Japanese text has its two answers, so the finding must name the Chinese text
             // alone.
             return c.Append(SECTION,
                             Row("\"Choice\"", "0:0", R"(, "mainText": "はい|いいえ", "mainTextCH": "是")"));
         },
         "Choice (CH): 2 section(s) but 1 answer(s)"},
        {"an answer longer than its button",
         [](const Copy& c) {
             // The number of answers matches the sections in both languages, and the Chinese
             // answers are short. That leaves the width of the second Japanese answer as the one
             // fault.
             return c.Append(SECTION, Row("\"Choice\"", "0:0",
                                          R"(, "mainText": "はい|いいえ、いまはまだ行けないけれど、きっとあとで必ず行くから待っていてね", "mainTextCH": "是|不")"));
         },
         "Choice (JP): answer 2 does not fit its button on one line"},
        {"a single answer",
         [](const Copy& c) {
             // One section and one answer agree with each other, so this reaches the rule on the
             // number of answers and not the comparison of the two counts.
             return c.Append(SECTION, Row("\"Choice\"", "7", R"(, "mainText": "はい", "mainTextCH": "是")"));
         },
         "a choice has 2 to 4 answers"},
        {"answer to a section without rows",
         [](const Copy& c) {
             return c.Append(SECTION, Row("\"Choice\"", "0:4445",
                                          R"(, "mainText": "はい|いいえ", "mainTextCH": "是|不")"));
         },
         "section 4445 has no rows"},
        {"field count", [](const Copy& c) { return c.Append(SECTION, Row("\"Rotate\"", "1002")); },
         "Rotate (JP): expected 2 field(s)"},
        {"field type", [](const Copy& c) { return c.Append(SECTION, Row("\"Move\"", "1000:3:x:0.1")); },
         "Move (JP): field 2 must be a whole number"},
        {"object", [](const Copy& c) { return c.Append(SECTION, Row("\"Rotate\"", "4242:1")); },
         "object 4242 is never placed"},
        {"template",
         [](const Copy& c) {
             // The row places a new object, 1090, so it needs no earlier placement and the
             // template name is what remains to be reported.
             return c.Append(SECTION, Row("\"CreateNewChr\"", "1090:2:2:Dragon:1:Dragon:0:0:0:0"));
         },
         "template Dragon does not exist"},
        {"map",
         [](const Copy& c) { return c.Append(SECTION, Row("\"MapMoveAndSceneEffect\"", "0:199:1:1:0:-1")); },
         "map 199 has no map file"},
        {"entrance", [](const Copy& c) { return c.Append(SECTION, Row("\"LayerSet\"", "3:3:777")); },
         "entrance 777 has no MapMoveEvent row"},
        {"music", [](const Copy& c) { return c.Append(SECTION, Row("\"SoundClip\"", "0:77")); },
         "music 77 does not exist"},
        {"sound effect", [](const Copy& c) { return c.Append(SECTION, Row("\"SoundClip\"", "3:50:1.0")); },
         "sound effect 50 does not exist"},
        {"sound operation", [](const Copy& c) { return c.Append(SECTION, Row("\"SoundClip\"", "9:1")); },
         "sound operation 9 does not exist"},
        {"scene effect", [](const Copy& c) { return c.Append(SECTION, Row("\"SceneEffect\"", "0:3")); },
         "scene effect mode must be 0 or 1"},
        {"second scene effect",
         [](const Copy& c) { return c.Append(SECTION, Row("\"SceneEffect2\"", "40")); },
         "scene effect 2 number 40 does not exist"},
        {"section", [](const Copy& c) { return c.Append(SECTION, Row("\"Proceed\"", "4444")); },
         "section 4444 has no rows"},
        {"episode",
         [](const Copy& c) {
             // A deleted file has no line to name. The location is the fixed text "sections:0",
             // and the finding must begin with "sections:0: ".
             fs::remove(c.Path("scenario/sections/section-12000.jsonl"));
             return std::string("sections:0");
         },
         "episode 20 has no section 12000"},
        {"unreachable section",
         [](const Copy& c) {
             return c.Append("scenario/sections/section-600.jsonl", Row("\"WaitTime\"", "1.0"));
         },
         "section 600 is never reached"},
        {"never-ending entry event",
         [](const Copy& c) {
             // The event id is the negative of the map id, which makes this the entry event of map
             // 110, and its command moves to map 110 again. Row cannot build it because it writes
             // event 1002.
             return c.Append(
                 SECTION,
                 R"({"eventId": -110, "mapId": 110, "eventType": "MapMoveAndSceneEffect", "eventCommand": "7:110:2:2:0:-1"})");
         },
         "restarts itself and never ends"},
        {"Japanese without Chinese",
         [](const Copy& c) {
             // The name before the first colon is empty and the next field is 1, a form without
             // brackets that needs no speaker. The missing translation is then the one finding.
             return c.Append(SECTION, Row("\"Talk\"", ":1:3:0:0.05:0", R"(, "mainText": "波の音。")"));
         },
         "a Japanese text without its Chinese text"},
        {"Chinese without Japanese",
         [](const Copy& c) {
             return c.Append(SECTION, Row("\"Talk\"", ":1:3:0:0.05:0", R"(, "mainTextCH": "浪声。")"));
         },
         "a Chinese text without its Japanese text"},
        {"speaker without Chinese name",
         [](const Copy& c) {
             return c.Append(SECTION, Row("\"Talk\"", "ミカ:0:1:0:0.05:0",
                                          R"(, "mainText": "うん。", "mainTextCH": "嗯。")"));
         },
         "the speaker ミカ has no Chinese name"},
        {"brackets without a speaker",
         [](const Copy& c) {
             // Differs from the narrated rows above in its second field: 0 asks for brackets, and
             // the name before it is still empty.
             return c.Append(SECTION, Row("\"Talk\"", ":0:1:0:0.05:0",
                                          R"(, "mainText": "うん。", "mainTextCH": "嗯。")"));
         },
         "needs a speaker"},
        {"overflowing page",
         [](const Copy& c) {
             std::string longPage;
             // 120 wide characters are more than one page of this panel holds. The Chinese text
             // stays short so that one language is reported, and the expected message stops before
             // the number of lines needed.
             for (int i = 0; i < 120; ++i) {
                 longPage += "波";
             }
             return c.Append(SECTION, Row("\"Talk\"", ":1:2:0:0.05:0",
                                          R"(, "mainText": ")" + longPage + R"(", "mainTextCH": "浪。")"));
         },
         "Talk (JP): page 1 needs"},
        {"arrival in a wall",
         [](const Copy& c) {
             // Moves the arrival from column 3 to column 0 and leaves its row at 6, hence cell (0,
             // 6) in the message. The long search text picks the row of entrance 107 on map 114.
             return c.Replace("scenario/MapMoveEvent.jsonl", R"("entranceId": 107, "mapId": 114, "posX": 3)",
                              R"("entranceId": 107, "mapId": 114, "posX": 0)");
         },
         "the arrival of entrance 107: cell (0, 6) of map 114 is not floor"},
        {"object off the map",
         [](const Copy& c) {
             // A placement row has other members than an event, so it is written out here. Map 110
             // is 8 cells wide with columns 0 to 7, and column 9 is outside.
             return c.Append(
                 SECTION,
                 R"({"objId": 1095, "mapId": 110, "posX": 9, "posY": 2, "objType": "still", "objNameId": 3})");
         },
         "object 1095: cell (9, 2) is outside map 110"},
        {"move into a wall", [](const Copy& c) { return c.Append(SECTION, Row("\"Move\"", "1002:0:0:0.1")); },
         "the move's target: cell (0, 0) of map 110 is not floor"},
        {"camera off the map",
         [](const Copy& c) { return c.Append(SECTION, Row("\"MoveCamera\"", "20:20:1.0")); },
         "the camera's target: cell (20, 20) is outside map 110"},
        {"hole in the outer wall",
         [](const Copy& c) {
             // The first value of the row is column 0, and changing it from 1 to 0 turns wall into
             // floor. The same row serves several cases below; it is row 3 counted from 0.
             return c.Replace("Levels/110.tmx", "1,0,0,0,0,0,0,900,", "0,0,0,0,0,0,0,900,");
         },
         "the outer wall of map 110 has a hole: floor on the edge at (0, 3)"},
        {"door painted over",
         [](const Copy& c) {
             // The damage is in the map of the street, but the finding belongs to the first row of
             // section 7 that names map 114, which the lost door led to. The location returned by
             // Replace is therefore dropped.
             c.Replace("Levels/113.tmx", ",107,", ",1,");
             return c.FirstLineWith("scenario/sections/section-7.jsonl", R"("mapId": 114)");
         },
         "map 114 can never be entered here"},
        {"missing tile set",
         [](const Copy& c) {
             return c.Replace("Levels/110.tmx", R"(source="cells.tsx")", R"(source="cell.tsx")");
         },
         "tile set cell.tsx does not exist"},
        {"bracket never closed",
         [](const Copy& c) {
             // The Chinese text closes its bracket, so the finding concerns the Japanese page
             // alone.
             return c.Append(SECTION, Row("\"Talk\"", ":1:3:0:0.05:0",
                                          R"(, "mainText": "「波の音。", "mainTextCH": "「浪声。」")"));
         },
         "page 1 (JP) has 1 「 and 0 」"},
        {"entry event back to its own map behind a curtain",
         [](const Copy& c) {
             // The same entry event as in the never-ending case, except that the first field is 0
             // and not 7. That field decides which of the two messages is expected.
             return c.Append(
                 SECTION,
                 R"({"eventId": -110, "mapId": 110, "eventType": "MapMoveAndSceneEffect", "eventCommand": "0:110:2:2:0:-1"})");
         },
         "leads back to its own map without moving the story on"},
        {"truncated line", [](const Copy& c) { return c.Append(SECTION, R"({"eventId": 1002, "mapId": )"); },
         "not a JSON object on one line"},
        {"not UTF-8",
         [](const Copy& c) { return c.Append(SECTION, "{\"eventId\": 1002, \"x\": \"\xff\xfe\"}"); },
         "not a JSON object on one line"},
        {"huge number",
         [](const Copy& c) {
             // The id is valid JSON but far above 2147483647, the largest 32-bit int. It must be
             // reported as out of range and not be cut to some other id.
             return c.Append(SECTION, R"({"eventId": 99999999999999, "eventType": 12, "eventCommand": "1"})");
         },
         "member \"eventId\" is out of range"},
        {"map row too short",
         [](const Copy& c) { return c.Replace("Levels/110.tmx", "1,0,0,0,0,0,0,900,", "1,0,0,0,0,0,900,"); },
         "row 3 has 7 cells for a width of 8"},
        {"map cell names no object",
         [](const Copy& c) {
             // The row keeps its eight values, so its length is right and the unknown value itself
             // must be found.
             return c.Replace("Levels/110.tmx", "1,0,0,0,0,0,0,900,", "1,0,1001,0,0,0,0,900,");
         },
         "value 1001 names no object"},
        {"map entrance without arrival",
         [](const Copy& c) {
             return c.Replace("Levels/110.tmx", "1,0,0,0,0,0,0,900,", "1,0,0,0,555,0,0,900,");
         },
         "entrance 555 has no MapMoveEvent row"},
        {"map CSV line count",
         [](const Copy& c) {
             // Removes the row together with its newline, leaving 7 lines for a height of 8. A
             // missing row has no line of its own, so the finding is placed at the data tag.
             c.Replace("Levels/110.tmx", "1,0,0,0,0,0,0,900,\n", "");
             // Replaces the tag with itself, which leaves the text as it was and yields the line
             // number of the tag.
             return c.Replace("Levels/110.tmx", "<data encoding=\"csv\">", "<data encoding=\"csv\">");
         },
         "the CSV block has 7 lines for a height of 8"},
    };
    return cases;
}

// The cases below rest on this: as the untouched copy gives no findings, whatever they find comes
// from their own damage.
TEST(DamagedScenario, TheUndamagedCopyIsClean) {
    const Copy copy;
    EXPECT_EQ(Joined(copy.Check()), "");
}

TEST(DamagedScenario, EachFaultIsNamedWithItsFileAndLine) {
    for (const DamageCase& c : Cases()) {
        // A fresh copy for each case keeps the faults from adding up, which the count of one
        // finding depends on.
        const Copy copy;
        const std::string at = c.damage(copy) + ": ";
        const std::vector<std::string> found = copy.Check();
        const bool named = std::any_of(found.begin(), found.end(), [&](const std::string& line) {
            // rfind with position 0 tests the start of the finding alone, so a location mentioned
            // further on does not count.
            return line.rfind(at, 0) == 0 && line.find(c.message) != std::string::npos;
        });
        EXPECT_TRUE(named) << c.fault << ": expected \"" << at << "... " << c.message << "\" in\n"
                           << Joined(found);
        // One fault, one finding: what follows from it is told under it.
        EXPECT_EQ(found.size(), 1u) << c.fault << ":\n" << Joined(found);
    }
}

TEST(DamagedScenario, EveryAnswerOfAChoiceIsFollowedAndDrawn) {
    const Copy copy;
    // Section 601 needs a row of its own, or the second answer would lead to a section without
    // rows.
    copy.Append("scenario/sections/section-601.jsonl", Row("\"WaitTime\"", "1.0"));
    copy.Append(SECTION, Row("\"Choice\"", "0:601", R"(, "mainText": "待つ|行く", "mainTextCH": "等|去")"));
    EXPECT_EQ(Joined(copy.Check()), ""); // section 601 is reached through the second answer
    std::vector<std::string> errors;
    const std::string dot = scenario::StoryGraph(scenario::LoadScenario(copy.Path("scenario"), errors), {});
    // The edge from section 6 carries the event and the text of the answer taken, so the second
    // answer must appear with its own label.
    EXPECT_NE(dot.find("s6 -> s601 [label=\"event 1002: 「行く」\"];"), std::string::npos) << dot;
}

TEST(DamagedScenario, AMapPicturePivotSetByHandIsComparedWithTheBuiltMap) {
    const fs::path built = fs::path(VZ_BINARY_DIR) / "assets";
    vz::test::TempDir assets;
    // An output stream does not create folders, so Prefabs must exist before the changed file is
    // written.
    fs::create_directories(assets.path() / "Prefabs");
    // The real pivots must agree with the built maps first, otherwise the finding below could not
    // be put down to the changed number.
    EXPECT_EQ(Joined(scenario::CheckMapPivots(fs::path(VZ_SOURCE_DIR) / "assets", built)), "");
    std::string text = ReadFile(fs::path(VZ_SOURCE_DIR) / "assets/Prefabs/MapImage_110.json");
    const size_t at = text.find("0.806511640548706");
    // Stops here when the number is gone, since replace would throw on a position of npos.
    ASSERT_NE(at, std::string::npos);
    // 17 is the length of the number searched for, so the whole of it is replaced and no digits
    // are left behind.
    text.replace(at, 17, "0.7");
    std::ofstream(assets.path() / "Prefabs/MapImage_110.json", std::ios::binary) << text;
    const auto found = scenario::CheckMapPivots(assets.path(), built);
    // Must hold before found[0] is read. The folder contains this one picture file, so pictures
    // that are absent must not be reported.
    ASSERT_EQ(found.size(), 1u) << Joined(found);
    // The message prints six decimals, so the 0.7 written above appears as 0.700000.
    EXPECT_NE(found[0].find("MapImage_110.json:16: pivot [0.499857, 0.700000] differs from the built map's"),
              std::string::npos)
        << found[0];
}

TEST(DamagedScenario, UnusedListsWhatNothingReachesAndNotWhatTheStoryUses) {
    const Copy copy;
    // Written out because Row has a fixed event id, and here the id must be that of an object the
    // scenario does not place.
    const std::string at = copy.Append(
        SECTION, R"({"eventId": 4243, "mapId": 110, "eventType": "WaitTime", "eventCommand": "1.0"})");
    std::vector<std::string> errors;
    const auto unused =
        scenario::Unused(scenario::LoadScenario(copy.Path("scenario"), errors),
                         scenario::AssetFolders{copy.Path("Levels"), fs::path(VZ_SOURCE_DIR) / "assets"},
                         fs::path(VZ_BINARY_DIR) / "assets");
    const std::string all = Joined(unused);
    EXPECT_NE(all.find(at + ": the event of object 4243, which is never placed"), std::string::npos) << all;
    // These are parts of paths, searched in the whole report, so a file that the story needs must
    // not appear in it under any finding.
    for (const char* used :
         {"Prefabs/Mika.json", "Prefabs/MapImage_110.json", "Characters/Mika/", "se_29.ogg"}) {
        EXPECT_EQ(all.find(used), std::string::npos) << used << " is used by the story";
    }
}

TEST(DamagedScenario, DecimalsOfTheExtraMoveAreWhatTheGameReads) {
    const Copy copy;
    // The distances 0.5 and -0.25 are accepted here, while the Move case above requires whole
    // numbers in its fields.
    copy.Append(SECTION, Row("\"ExtraMove\"", "1002:0.5:-0.25:0.3"));
    EXPECT_EQ(Joined(copy.Check()), "");
}

} // namespace
