// The checker's command table and the builders must agree on every string: what the table calls
// unreadable, the builder cannot read either (it throws, or stores a node that only goes past it).
#include "events/CommandSignature.h"
#include "events/CommandText.h"
#include "events/EventCommandTable.h"
#include "events/EventTestWorld.h"

#include "engine/core/Log.h"

#include <fstream>
#include <iterator>

namespace {

// Adds nothing to the event world; it only gives the suite its own name.
class CommandSignatureTest : public eventtest::EventTestWorld {};

// Members are initialized in order, so a case that leaves out fault gets the opposite of readable:
// {1, "1.5", false} also expects a report. Only a command that can be read and is reported all the
// same, such as {20, "2", true, true}, has to spell out both.
struct SignatureCase {
    int code;
    const char* command;
    bool readable;          // the builder builds the command's own node
    bool fault = !readable; // the checker reports it
};

// Each string goes through the builder and the checker separately, and both answers are held
// against the case. An error shared by the two therefore still fails, which comparing them only
// with each other would miss.
TEST_F(CommandSignatureTest, TheTableAndTheBuildersReadTheSameStrings) {
    const SignatureCase cases[] = {
        {0, "ミカ:0:1:0:0.05:0", true},
        {0, "ミカ:0:1", true, true},
        {0, "ミカ:x:1:0:0.05:0", true, true},
        {1, "12", true},
        {1, "1.5", false},
        {2, "1000:3:4:0.2", true},
        {2, "1000:3:4", false},
        {2, "1000:3.5:4:0.2", false},
        {3, "4", true},
        {3, "4:1", true},
        {3, "x", false},
        {4, "0:109:5:5:1:-1", true},
        {4, "0:109:5:5:1", false},
        {5, "3", true},
        {5, "3.2", false},
        {6, "2:1:1.5", true},
        {6, "2:1", false},
        {7, "1.5", true},
        {7, "soon", false},
        {9, "1001:2", true},
        {9, "1001", false},
        {10, "1001:4:1.0", true},
        {10, "1001:4", false},
        {11, "1001", true},
        {11, "him", false},
        {12, "0.5", true},
        {12, "0.5:1", false},
        {13, "1019:3:5:Mika:1:Mika:1:0:0:0", true},
        {13, "1019:3:5:Mika:1:Mika", false},
        {15, "0:11", true},
        {15, "3:7:0.5", true},
        {15, "x:1", false},
        {15, "9:1", true, true},
        {21, "40", true, true},
        {3, "0:3", true, true},
        {16, "2:<size=40>港</size>", true},
        {16, "two", false},
        {17, "13", true},
        {20, "2:5", true},
        {20, "1001:2:5", true},
        {20, "2", true, true},
        {21, "34", true},
        {21, "3.5", false},
        {22, "0.5", true},
        {23, "1012/0:0.2:3:1", true},
        {23, "him/0:0.2:3:1", false},
        {24, "1001:0:2:0.2", true},
        {26, "1006:1", true},
        {27, "1006:0", true},
        {27, "1006", false},
        {28, "1006:0.0:0.6:0.3", true},
        {28, "1006:0:0:x", false},
        {29, "6:4:3", true},
        {29, "6:4", false},
        {30, "10", true},
        {31, "4", true},
        {31, "four", false},
    };
    int order = 0;
    for (const SignatureCase& c : cases) {
        // A key of its own for each case, 7000, 7001 and so on, so that nodes built for one string
        // never join those of another.
        const int key = 7000 + order++;
        events->CreateEventNodeClass(key, 1);
        // Made anew for each case, so a "cannot be read" line logged for one string is not counted
        // against the next.
        vz::Log::Capture capture;
        bool built = true;
        try {
            // Codes whose command the loader reads as one number go through the same reading here.
            EventCommandTable::Build(*events, c.code, EventCommandRow{key, 0, c.command, "text"});
        } catch (const CommandTextError&) {
            built = false;
        }
        // A builder can also refuse without throwing, by logging this line; built is still true
        // then and has to be taken back here.
        built = built && !capture.Contains({"cannot be read"});
        const auto fault = CommandSignature::Check(c.code, c.command);
        // A fault alone does not mean unreadable: the checker also reports commands that can be
        // read, and only the flag tells the two apart.
        const bool unreadable = fault && fault->unreadable;
        EXPECT_EQ(!unreadable, c.readable)
            << c.code << " \"" << c.command << "\": " << (fault ? fault->message : "no fault");
        EXPECT_EQ(fault.has_value(), c.fault) << c.code << " \"" << c.command << "\"";
        EXPECT_EQ(built, c.readable) << c.code << " \"" << c.command << "\": the builder disagrees";
    }
}

} // namespace

namespace {

TEST(CommandReference, TheDocumentIsWhatTheTableWritesAndEveryExampleReads) {
    // Binary mode keeps line endings as they are, so the comparison is byte for byte. If the file
    // cannot be opened, the document is empty.
    std::ifstream in(std::string(VZ_SOURCE_DIR) + "/docs/commands.md", std::ios::binary);
    const std::string document((std::istreambuf_iterator<char>(in)), {});
    // Comparing inside EXPECT_TRUE keeps both whole texts out of the failure message, which leaves
    // the command to run in plain sight.
    EXPECT_TRUE(document == CommandSignature::Reference())
        << "docs/commands.md differs from the command table: run "
           "build/tools/scenario/vz_scenario commands --out docs/commands.md";
    for (int code = 0; code < CommandSignature::Count(); ++code) {
        const CommandSignature::CommandDoc d = CommandSignature::Describe(code);
        // The way back from name to code also rules out two codes with the same name, since CodeOf
        // can return only one of them.
        EXPECT_EQ(CommandSignature::CodeOf(d.name), code);
        // Stricter than readable: an example may not cause a report of any kind.
        EXPECT_FALSE(CommandSignature::Check(code, d.example)) << d.name << ": " << d.example;
    }
    // Fails when a command is added to the checker's table or to the builders' but not to both.
    EXPECT_EQ(CommandSignature::Count(), EventCommandTable::CODE_COUNT);
}

} // namespace
