/*
 * Describes the event commands in two constant tables and checks command strings against them.
 * Check first has CheckReadable compare the number and kinds of the fields with SIGNATURES; only a
 * string that passes reaches CheckMeaning, which converts fields again and judges their values.
 * The first fault found is returned with a flag, which is false where a node is still built from
 * the string. DOCS runs parallel to SIGNATURES, and Name, CodeOf, Shape and Describe serve both
 * tables to callers by command code.
 */
#include "events/CommandSignature.h"

#include "events/CommandText.h"

#include <array>
#include <fmt/format.h>
#include <vector>

namespace CommandSignature {

namespace {

// Field kinds: i whole number, n number (decimal mark "."), t any text. A signature lists the fields
// that must be there; `extra` says whether more fields may follow (they are ignored or optional).
struct Signature {
    // The length of this string is also the least number of fields: "iiin" asks for four. A
    // signature with `whole` set needs at least one letter, because fields[0] is read without a
    // test.
    const char* fields; // one letter per required field; "" for none
    bool extra;         // further fields allowed
    const char* shape;
    // Series moves use '/' because each of their steps holds ':' inside, as in "1005/0:0.2:6:8".
    char separator = ':';
    // Such a string is converted in one piece and never split, so the checks look at neither
    // `extra` nor `separator`.
    bool whole = false; // the whole string is one value of kind fields[0]
};

// Index = command code.
constexpr std::array<Signature, 35> SIGNATURES{{
    {"tiiini", true, "name : brackets : panel : font : speed : keep [: any]"}, // 0 talk
    {"i", false, "section", ':', true},                                        // 1 proceed
    {"iiin", true, "obj : x : y : speed"},                                     // 2 move
    {"i", true, "effect [: mode]"},                                            // 3 scene effect
    {"iiiiii", false, "effect : map : x : y : facing : section"},              // 4 map move with effect
    {"i", false, "image", ':', true},                                          // 5 player image
    {"iin", true, "x : y : seconds [: any]"},                                  // 6 camera move
    {"n", true, "seconds [: any]"},                                            // 7 camera return
    {"", true, "(nothing)"},                                                   // 8 leave camera
    {"ii", true, "obj : facing"},                                              // 9 rotate
    {"iin", true, "obj : balloon : seconds"},                                  // 10 balloon
    {"i", true, "obj"},                                                        // 11 delete
    {"n", false, "seconds", ':', true},                                        // 12 wait
    {"iiitititii", true, "obj : x : y : file : nameId : name : facing : aiType : moveX : moveY [: bed]"},
    {"iiin", true, "obj : x : y : speed"},                     // 14 move, continue at once
    {"i", true, "operation : values"},                         // 15 sound clip (checked below)
    {"i", true, "mode [: text]"},                              // 16 title call
    {"i", false, "section", ':', true},                        // 17 proceed and enter
    {"iiin", true, "obj : x : y : speed"},                     // 18
    {"iiin", true, "obj : x : y : speed"},                     // 19
    {"ii", true, "x : y, or obj : x : y"},                     // 20 immediate move
    {"i", false, "effect", ':', true},                         // 21 scene effect 2
    {"n", false, "seconds", ':', true},                        // 22 wait for a touch
    {"i", true, "obj / step / step ...", '/'},                 // 23 series move
    {"iiin", true, "obj : a : b : speed"},                     // 24 relative move
    {"iiin", true, "obj : a : b : speed"},                     // 25
    {"ii", true, "obj : facing"},                              // 26 relative rotate
    {"ii", true, "obj : motion"},                              // 27 motion
    {"innn", true, "obj : dx : dy : seconds"},                 // 28 extra move
    {"iii", true, "x : y : value [: entrance marker]"},        // 29 layer set
    {"i", false, "n", ':', true},                              // 30 map image set
    {"i", false, "state", ':', true},                          // 31 elevator
    {"i", true, "0 : text, or 1"},                             // 32 date caption
    {"", true, "text"},                                        // 33 map title
    {"ii", true, "section : section [: section [: section]]"}, // 34 choice (answers in mainText)
}};

// What each command does, for the command reference (docs/commands.md); index = command code.
struct Documentation {
    // CodeOf compares this text exactly, capitals included, and returns the first match, so each
    // name must be unique.
    const char* name;    // the eventType name authors write
    const char* does;    // what the player sees, with the ranges of the fields
    // Printed between quotes in the reference's sample rows.
    const char* example; // an eventCommand the story uses
    // Null for commands that use no main text; Describe hands it on as an empty text.
    const char* mainText = nullptr;
};

// Index = command code, as in SIGNATURES: WaitTime is entry 12 in both tables. CodeOf returns the
// position in this array, so an entry inserted in the middle would renumber each command after it.
constexpr std::array<Documentation, 35> DOCS{{
    {"Talk",
     "Opens the talk window: `name` the speaker (empty for none), `brackets` 0 adds 「」 / 1 none, `panel` "
     "0 big, 1 normal, 2 small, 3 monologue (no speaker), 4 paper card at the top, `font` 0 to 3, `speed` "
     "seconds per character (0 shows the page whole), `keep` 1 leaves the window open and goes on after the "
     "first page; a seventh field silences the touch sound. Pages of `mainText` are split at `//`.",
     ":1:3:0:0.05:0", "……波の音がする。//カーテンの隙間から、灯台の光が見えた。"},
    {"Proceed", "Moves the story on to `section` and ends the event (its rows are deleted, so it does not run again).",
     "1"},
    {"Move", "Walks object `obj` (1000 the player) to cell (`x`, `y`) at `speed` seconds a cell; waits for the arrival.",
     "1002:5:4:0.3"},
    {"SceneEffect",
     "The curtain: `effect` 0 to 21 (see the table below); `mode` 1 goes on at once while it moves.", "2"},
    {"MapMoveAndSceneEffect",
     "Changes the map behind a curtain: `effect` 0 black fade, 1 black slide, 2 white fade, 3 white slide, 4 none; "
     "the player lands on map `map` at (`x`, `y`) facing `facing`; `section` moves the story on first (-1 keeps "
     "it). The event ends and the new map's entry event starts.",
     "0:109:5:5:1:5"},
    {"ChangePlayerImage", "The player's appearance: `image` 0 the usual clothes, others as the player template names them.",
     "0"},
    {"MoveCamera",
     "Glides the camera to cell (`x`, `y`) in `seconds`; goes on when the glide ends. A fourth field moves the "
     "second camera there at once.",
     "4:1:2.0"},
    {"ReturnCamera", "The camera glides back over the player in `seconds` and follows the player again.", "1.5"},
    {"LeaveCamera", "The camera stops following the player and stays where it is.", ""},
    {"Rotate", "Turns object `obj` to `facing` (0 to 3, see below).", "1000:1"},
    {"BalloonAnim", "Shows balloon `balloon` (see below) over object `obj` for `seconds`; the event goes on at once.",
     "1000:7:1.0"},
    {"DeleteChr", "Removes object `obj` from the map and frees its cell.", "1001"},
    {"WaitTime", "Waits `seconds` (none during an interlude).", "1.0"},
    {"CreateNewChr",
     "Creates object `obj` on cell (`x`, `y`) from template `file` (Prefabs/, or Pregabs_bed/ with an eleventh "
     "field or the file nonChr), with object name `nameId`, speaker `name`, `facing`, walking kind `aiType` and its "
     "range `moveX`, `moveY`.",
     "1019:3:5:Mika:1:Mika:1:0:0:0"},
    {"MoveNoWait", "As Move, and the event goes on at once.", "1019:4:5:0.3"},
    {"SoundClip",
     "Sound: `0:music` plays music 1 to 42, `1` stops it, `2:any:seconds` fades it out, `3:effect[:delay]` plays "
     "sound effect 0 to 33 (after `delay` seconds), `4:music:seconds` cross-fades to music, "
     "`5:volume[:seconds[:from]]` sets or fades the music volume (0 to 1).",
     "3:29"},
    {"TitleCall", "Title cards and chapter breaks: `mode` 0 to 12 (see docs/events.md), `text` the card's text.", "8:2"},
    {"ProceedAndEnter", "As Proceed, then starts the map's entry event of the new section.", "13"},
    {"MoveKeepFacing", "As Move, keeping the object's facing.", "1014:4:4:0.4"},
    {"MoveKeepFacingNoWait", "As Move, keeping the facing, and the event goes on at once.", "1019:3:1:0.25"},
    {"ImmediatelyMove", "Puts the player (`x : y`) or object `obj` (`obj : x : y`) on the cell at once.", "2:5"},
    {"SceneEffect2", "Screen effects: `effect` 0 to 35 (see the table below).", "2"},
    {"IdleForNextTouch", "After `seconds`, waits for a tap on the screen before the event goes on.", "0.5"},
    {"SeriesMove",
     "Object `obj` runs a list of timed steps while the event goes on; steps are separated by `/`: `0:delay:x:y` "
     "walk, `1:delay` wait, `2:delay:facing` turn, `3:delay:balloon:seconds` balloon.",
     "1005/0:0.2:6:8/2:0.3:2/3:0.1:4:1.0"},
    {"RelativeMoveNoWait", "Walks object `obj` by (`a`, `b`) cells from where it stands; goes on at once.",
     "1001:0:2:0.2"},
    {"RelativeMoveKeepFacingNoWait", "As RelativeMoveNoWait, keeping the facing.", "1001:0:1:0.2"},
    {"RelativeRotate", "Turns object `obj`: `facing` 1 a quarter turn one way, 2 the other, 3 a half turn.", "1006:1"},
    {"MotionAnim", "Object `obj` jumps: `motion` 0 a jump, 1 a double jump, 2 a small hop.", "1006:0"},
    {"ExtraMove", "Slides object `obj`'s picture by (`dx`, `dy`) world units over `seconds`, off its cell; goes on at once.",
     "1006:0.0:0.6:0.3"},
    {"LayerSet",
     "Sets cell (`x`, `y`) of the current map to `value` (0 floor, 1 blocked, 101 to 899 an entrance) until the map "
     "is built again; a fourth field also shows an entrance marker there.",
     "6:4:3"},
    {"ChangeMapImageSet", "Map parts over the map picture: `n` 1 to 9 shows part n, 10 takes every part away, 0 the "
     "picture of map 137.",
     "10"},
    {"ControlElevator",
     "Which floors the lift offers: `state` 0 floors 1 and 4, 1 adds 5, 2 adds B1, 3 adds 6 and B1, 4 every floor.", "3"},
    {"ViewDateText", "`0:text` slides the date caption in (everything after the first `:` is the caption); `1` slides it away.",
     "0:十月三日　朝"},
    {"ChangeMapTitleText", "The whole command text becomes the map title at the upper left.", "港町の通り"},
    {"Choice",
     "Two to four answers under the last page of the Talk row before it: `mainText` holds the answers split at "
     "`|`, the command one section per answer. Answer i moves the story on to section i as Proceed does; 0 lets "
     "the event go on with its next row. The counts must agree.",
     "7:0", "行く|まだいい"},
}};
// Compares the sizes only. That both tables describe the same command at the same index has to be
// kept by hand.
static_assert(DOCS.size() == SIGNATURES.size());

// Tests a field by converting it and dropping the value, so the check accepts just what
// CommandText accepts. A failed conversion arrives as CommandTextError and becomes false; kind 't'
// converts nothing and is true for any text.
bool Reads(char kind, std::string_view text) {
    try {
        if (kind == 'i') {
            CommandText::ToInt(text);
        } else if (kind == 'n') {
            CommandText::ToFloat(text);
        }
        return true;
    } catch (const CommandTextError&) {
        return false;
    }
}

// Callers pass only 'i' or 'n', since text fields are skipped before a message is made; whatever
// is not 'i' is called a number.
const char* KindName(char kind) {
    return kind == 'i' ? "a whole number" : "a number";
}

// The sound clip's operations take different fields; the ones that do nothing are still faults for
// an author, because nothing would sound.
std::optional<std::string> CheckSoundClip(const std::vector<std::string>& f) {
    // The signature of code 15 starts with 'i', so CheckReadable has already read this field and
    // the conversion does not throw.
    const int op = CommandText::ToInt(f[0]);
    // Stays null when the operation exists but the number of fields does not fit it. Each string
    // chosen below is exactly as long as `f`, which lets the later loop index both with the same
    // `i`.
    const char* kinds = nullptr;
    switch (op) {
    case 0:
        kinds = f.size() == 2 ? "ii" : nullptr;
        break;
    case 1:
        kinds = f.size() == 1 ? "i" : nullptr;
        break;
    case 2:
        kinds = f.size() == 3 ? "itn" : nullptr;
        break;
    case 3:
        // The delay is optional: "3:29" is read as "ii" and "3:29:0.5" as "iin".
        kinds = f.size() == 2 ? "ii" : f.size() == 3 ? "iin" : nullptr;
        break;
    case 4:
        kinds = f.size() == 3 ? "iin" : nullptr;
        break;
    case 5:
        kinds = f.size() == 2 ? "in" : f.size() == 3 ? "inn" : f.size() == 4 ? "innn" : nullptr;
        break;
    default:
        return fmt::format("sound operation {} does not exist (0 to 5)", op);
    }
    if (!kinds) {
        return fmt::format("sound operation {} does not take {} field(s)", op, f.size());
    }
    // Field 0 is the operation, read above, so the loop starts at 1 and ends at the string's
    // closing zero. For "4:7:x" the kinds are "iin", and the fault names field 2 as not a number.
    for (size_t i = 1; kinds[i]; ++i) {
        if (kinds[i] != 't' && !Reads(kinds[i], f[i])) {
            return fmt::format("field {} must be {}, found \"{}\"", i, KindName(kinds[i]), f[i]);
        }
    }
    return std::nullopt;
}

// Faults of a string that reads but does nothing, or never lets the event continue.
std::optional<std::string> CheckMeaning(int code, const std::vector<std::string>& fields) {
    // Both limits are allowed values. ToInt throws on an unreadable field and nothing here catches
    // it, so a field must have passed as a whole number before it comes to this test.
    const auto outside = [](const std::string& field, int low, int high) {
        const int v = CommandText::ToInt(field);
        return v < low || v > high;
    };
    switch (code) {
    case 3:
        if (outside(fields[0], 0, 21)) {
            return fmt::format("scene effect {} does not exist (0 to 21)", fields[0]);
        }
        // The signature requires only the effect, so the mode has not been read yet. Reads has to
        // stand before `outside`: the short circuit keeps an unreadable mode away from the
        // conversion that would throw. "2" and "2:1" pass, "2:2" does not.
        if (fields.size() > 1 && (!Reads('i', fields[1]) || outside(fields[1], 0, 1))) {
            return fmt::format("scene effect mode must be 0 or 1, found \"{}\": the event would never go on",
                               fields[1]);
        }
        return std::nullopt;
    case 4:
        if (outside(fields[0], 0, 4)) {
            return fmt::format("map move effect {} does not exist (0 to 4): the map would not change",
                               fields[0]);
        }
        return std::nullopt;
    case 15:
        return CheckSoundClip(fields);
    case 16:
        if (outside(fields[0], 0, 12)) {
            return fmt::format("title call mode {} does not exist (0 to 12)", fields[0]);
        }
        return std::nullopt;
    case 20:
        // The signature already asks for two fields at least, so only the upper limit is left to
        // test. Two or three fields pass; "1000:2:5:0" is a fault.
        if (fields.size() > 3) {
            return fmt::format("expected \"x : y\" or \"obj : x : y\", found {} fields: nothing would move",
                               fields.size());
        }
        return std::nullopt;
    case 21:
        if (outside(fields[0], 0, 35)) {
            return fmt::format(
                "scene effect 2 number {} does not exist (0 to 35): the event would never go on", fields[0]);
        }
        return std::nullopt;
    case 34:
        // The lower limit of two sections comes from the signature "ii".
        if (fields.size() > 4) {
            return fmt::format("a choice has 2 to 4 answers, found {} sections", fields.size());
        }
        // The signature covers fields 0 and 1 only. The optional third and fourth sections are
        // read here, before the next loop converts each field without a catch: "7:0:x" ends here
        // with a fault in field 2.
        for (size_t i = 2; i < fields.size(); ++i) {
            if (!Reads('i', fields[i])) {
                return fmt::format("field {} must be a whole number, found \"{}\"", i, fields[i]);
            }
        }
        for (const std::string& f : fields) {
            if (CommandText::ToInt(f) < 0) {
                return fmt::format("section {} is negative (0 keeps the section)", f);
            }
        }
        return std::nullopt;
    case 32:
        // The signature lets any whole number through, so "2:text" gets this far and is refused
        // here. Only the first field is looked at; a caption that contains ':' is split into more
        // fields, which do no harm to the check.
        if (CommandText::Trim(fields[0]) != "0" && CommandText::Trim(fields[0]) != "1") {
            return fmt::format("the date caption is \"0 : text\" or \"1\", found \"{}\"", fields[0]);
        }
        return std::nullopt;
    // Codes without a case are judged by the number and kinds of their fields alone.
    default:
        return std::nullopt;
    }
}

// Looks at form only: first the number of fields, then the kind of each required one, then two
// rules that the table cannot express. `code` indexes the table untested, so Check has to rule out
// unknown codes first.
std::optional<std::string> CheckReadable(int code, std::string_view command) {
    const Signature& s = SIGNATURES[static_cast<size_t>(code)];
    // Single-value commands leave here, before any split or count.
    if (s.whole) {
        if (!Reads(s.fields[0], command)) {
            return fmt::format("the command must be {} ({}), found \"{}\"", KindName(s.fields[0]), s.shape,
                               std::string(command));
        }
        return std::nullopt;
    }
    const std::vector<std::string> fields = CommandText::Split(command, s.separator);
    const size_t required = std::char_traits<char>::length(s.fields);
    // Too few fields is always a fault, too many only where `extra` is false. Among the commands
    // that are split, that is the map move of code 4, which takes exactly six: "0:109:5:5:1:5".
    if (fields.size() < required || (!s.extra && fields.size() > required)) {
        return fmt::format("expected {} field(s) \"{}\", found \"{}\"", required, s.shape,
                           std::string(command));
    }
    // Fields beyond the required ones are not read in this loop. Where their values matter, the
    // rules below or CheckMeaning read them.
    for (size_t i = 0; i < required; ++i) {
        const char kind = s.fields[i];
        if (kind != 't' && !Reads(kind, fields[i])) {
            return fmt::format("field {} must be {}, found \"{}\"", i, KindName(kind), fields[i]);
        }
    }
    // A third field turns "x : y" into "obj : x : y", so the last coordinate lies beyond the two
    // fields that the signature covers.
    if (code == 20 && fields.size() == 3 && !Reads('i', fields[2])) {
        return fmt::format("field 2 must be a whole number, found \"{}\"", fields[2]);
    }
    // "1005" alone satisfies the signature "i" but names an object with nothing to do. At least
    // one step must follow; what the steps contain is not read here.
    if (code == 23 && fields.size() < 2) {
        return fmt::format("expected \"{}\", found no step", s.shape);
    }
    return std::nullopt;
}

} // namespace

// Returns the first fault, or no value when the string passes. The order of the three stages
// matters: the range test protects the table lookups, and CheckReadable makes sure that the fields
// CheckMeaning converts without a catch can be converted.
std::optional<Fault> Check(int code, std::string_view command) {
    if (code < 0 || code >= static_cast<int>(SIGNATURES.size())) {
        return Fault{fmt::format("unknown command code {} (0 to {})", code, SIGNATURES.size() - 1), true};
    }
    if (auto fault = CheckReadable(code, command)) {
        // The talk builder fills missing or unreadable fields with defaults, an immediate move with
        // the wrong field count does nothing and an unreadable choice is passed by: all build a node.
        return Fault{*fault, code != 0 && code != 20 && code != 34};
    }
    const Signature& s = SIGNATURES[static_cast<size_t>(code)];
    // A single-value command becomes a list of one field, so CheckMeaning finds its value in
    // fields[0] like any other: "35" for code 21 is tested there against 0 to 35.
    const std::vector<std::string> fields =
        s.whole ? std::vector<std::string>{std::string(command)} : CommandText::Split(command, s.separator);
    // The string could be read, so a fault of meaning always carries the flag false.
    if (auto fault = CheckMeaning(code, fields)) {
        return Fault{*fault, false};
    }
    return std::nullopt;
}

// An unknown code gives an empty name instead of a fault. The view points at constant text of the
// table, so it stays valid after the call.
std::string_view Name(int code) {
    return code >= 0 && code < static_cast<int>(DOCS.size()) ? DOCS[static_cast<size_t>(code)].name : "";
}

// The reverse of Name: "WaitTime" gives 12. Only names are matched, so a code written as digits
// gives no value here.
std::optional<int> CodeOf(std::string_view name) {
    for (size_t i = 0; i < DOCS.size(); ++i) {
        if (name == DOCS[i].name) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// Valid codes run from 0 to one less than this, without gaps, because the code is the table index.
int Count() {
    return static_cast<int>(SIGNATURES.size());
}

// Joins the entries of both tables for one command. Unlike Name and Shape it does not test the
// code, so callers keep it from 0 to Count() - 1. The values are matched to CommandDoc's members
// by position, so their order here must follow its declaration.
CommandDoc Describe(int code) {
    const Signature& s = SIGNATURES[static_cast<size_t>(code)];
    const Documentation& d = DOCS[static_cast<size_t>(code)];
    return {d.name, s.shape, s.fields, s.extra, s.separator, d.does, d.example, d.mainText ? d.mainText : ""};
}

// Gives the pattern that the fault messages also quote, such as "x : y : seconds [: any]" for code
// 6, and an empty text for an unknown code.
std::string_view Shape(int code) {
    return code >= 0 && code < static_cast<int>(SIGNATURES.size())
               ? SIGNATURES[static_cast<size_t>(code)].shape
               : "";
}

} // namespace CommandSignature
