// The command reference (docs/commands.md), written from the command-signature table so that the two
// never disagree; a test compares the file with this text.
#include "events/CommandSignature.h"
#include "objects/BalloonKinds.h"

#include <fmt/format.h>

#include <array>

namespace CommandSignature {

namespace {

// Index = facing code. The reference prints the position as the number, so a new order would
// document different codes.
constexpr std::array<const char*, 4> FACINGS = {"up right", "up left", "down right", "down left"};

// Index = effect number.
constexpr std::array<const char*, 22> SCENE_EFFECTS = {
    "fade to black (2.5 s)", "back from black (2.5 s)", "black slides in from the left (2.5 s)",
    "black slides out to the right (2.5 s)", "fade to white (2.5 s)", "back from white (2.5 s)",
    "white slides in (2.5 s)", "white slides out (2.5 s)", "black, a third (0.5 s)",
    "black, two thirds (0.5 s)", "black, full (1 s)", "fade to black and back (4 s)", "black at once",
    "slide to black and back (4 s)", "half-dark veil in (1 s)", "half-dark veil out (1 s)",
    "quick map-move fade in (1 s)", "quick map-move fade out (1 s)", "from black to half (1.5 s)",
    "from half to clear (1.5 s)", "half black at once", "from half to clear (2.5 s)"};

// Index = SceneEffect2 number, 0 to 35, the range that the check of code 21 accepts. Some texts
// lean on their place: "and back" undoes the entry above it, and "like 4" names another index, so
// an entry inserted in the middle upsets these as well as the numbers.
constexpr std::array<const char*, 36> SCENE_EFFECTS_2 = {
    "pink haze with petals (1 s)", "haze off", "a white flash (one frame)",
    "the world fades to black around the player (1.5 s)", "and back (1.5 s)",
    "the world fades to white around the player (1.5 s)", "and back (1.5 s)", "the view dims and returns (4 s)",
    "dim the view", "deeper, eight memory flashes (15.5 s)", "back from the flashes (4 s)",
    "strong vignette with colour fringes", "vignette off", "warm flickering glow", "glow off",
    "black behind the player", "black off", "white behind the player", "white off",
    "the morning-room wall picture through white (3 s)", "like 4, going on at once",
    "object 1005 joins the player's layer", "pink haze, going on at once", "the game's logo appears (5 s)",
    "the logo drifts away (2 s)", "the time-leap clock (7 s)", "tap hint on the share button",
    "light vignette", "the night-sky wall with a sound (4 s)", "the cracked wall at once",
    "the flower field at once", "every wall picture away", "quick white flashes", "flashes off",
    "resonance: the clock, rings, the map hidden (8.25 s)", "the clock again, the map returns under black (7 s)"};

// Spells out the kind letters in field order: "iin" with more fields allowed becomes "whole
// number, whole number, number, more allowed". With no required field the result is "anything" if
// more may follow, as for LeaveCamera, and "none" otherwise.
std::string Kinds(const CommandDoc& d) {
    std::string out;
    for (char k : d.kinds) {
        out += out.empty() ? "" : ", ";
        out += k == 'i' ? "whole number" : k == 'n' ? "number" : "text";
    }
    if (d.more) {
        out += out.empty() ? "anything" : ", more allowed";
    }
    return out.empty() ? "none" : out;
}

} // namespace

// Builds the whole Markdown page as one string and writes no file itself. Since a test compares
// the page with the stored document, a change of wording, spacing or order here calls for writing
// that document again.
std::string Reference() {
    std::string md =
        "# Event commands\n\n"
        "<!-- Written by `vz_scenario commands --out docs/commands.md` from src/events/CommandSignature.cpp;\n"
        "     edit the table there, not this file (a test compares the two). -->\n\n"
        "Every row of an event names its command in `eventType` (the name below, or its code) and gives the\n"
        "parameters in `eventCommand`: fields separated by `:` (series moves by `/`), numbers with `.` as the\n"
        "decimal mark. Object 1000 is the player. The checker and the game read every row against this table.\n\n"
        "| Code | eventType | eventCommand | Field kinds | What it does |\n|---|---|---|---|---|\n";
    // Describe does not check its code, so both loops over the commands stay below Count(). A
    // command added to the tables gets its row and its example without a change here.
    for (int code = 0; code < Count(); ++code) {
        const CommandDoc d = Describe(code);
        md += fmt::format("| {} | `{}` | `{}` | {} | {} |\n", code, d.name, d.shape, Kinds(d), d.does);
    }
    md += "\n## An example row of each command\n\n```\n";
    for (int code = 0; code < Count(); ++code) {
        const CommandDoc d = Describe(code);
        // The doubled braces print as single ones. The object is left open so that `mainText` can
        // follow, and is closed after the condition. Values go in as they are, without JSON
        // escaping, so an example in the table must already be valid inside quotes.
        md += fmt::format(R"({{"eventId": 1001, "mapId": 109, "eventType": "{}", "eventCommand": "{}")", d.name,
                          d.example);
        // Describe gives an empty text where the table has no `mainText`; only Talk and Choice
        // carry one.
        if (!d.mainText.empty()) {
            md += fmt::format(R"(, "mainText": "{}", "mainTextCH": "…")", d.mainText);
        }
        md += "}\n";
    }
    md += "```\n\n## Facing codes\n\n| Code | Faces |\n|---|---|\n";
    for (size_t i = 0; i < FACINGS.size(); ++i) {
        md += fmt::format("| {} | {} |\n", i, FACINGS[i]);
    }
    md += "\n## Balloon kinds (BalloonAnim, series-move step 3)\n\n| Number | Flag | Shows |\n|---|---|---|\n";
    // These rows come from the shared BALLOON_KINDS table, so the printed numbers follow its order
    // and need no copy here.
    for (size_t i = 0; i < BALLOON_KINDS.size(); ++i) {
        md += fmt::format("| {} | `{}` | {} |\n", i, BALLOON_KINDS[i].flag, BALLOON_KINDS[i].shows);
    }
    md += "\n## SceneEffect numbers (the curtain)\n\n| Effect | Shows |\n|---|---|\n";
    for (size_t i = 0; i < SCENE_EFFECTS.size(); ++i) {
        md += fmt::format("| {} | {} |\n", i, SCENE_EFFECTS[i]);
    }
    md += "\n## SceneEffect2 numbers\n\n| Effect | Shows |\n|---|---|\n";
    for (size_t i = 0; i < SCENE_EFFECTS_2.size(); ++i) {
        md += fmt::format("| {} | {} |\n", i, SCENE_EFFECTS_2[i]);
    }
    md += "\nThe waits, the title-call modes and what each picture is are in [events.md](events.md).\n";
    return md;
}

} // namespace CommandSignature
