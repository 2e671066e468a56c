/*
 * Follows the numbers that scenario rows use to name maps, objects, templates, sounds and
 * sections, and reports those that lead nowhere. CheckReferences first collects the ids that
 * exist, then tests rows against them while recording proceeds as edges, and finally walks those
 * edges to find entry events that loop and sections that are never reached. CheckTexts is
 * independent of it and looks at languages, speakers and display modes. Both read commands through
 * Fields and IntAt, where a missing or unreadable number means that its check is skipped.
 * ProceedTargets holds the rule for what counts as moving on, and the story graph uses it as well.
 */
#include "scenario/ScenarioReferences.h"

#include "events/CommandText.h"
#include "events/EventCommandTable.h"
#include "scenario/EventTypes.h"

#include <map>
#include <optional>
#include <set>

namespace scenario {

namespace {

// Numbers of the generated music and sound effects (docs/sound.md).
constexpr int MUSIC_FIRST = 1, MUSIC_LAST = 42, EFFECT_LAST = 33;
// Put into the placed objects from the start, so commands on the player pass without a map-object
// row.
constexpr int PLAYER = 1000;

// Absent and unreadable fields both give nullopt. Callers therefore test the value before using
// it, and a bad field never becomes a false finding about some number 0.
std::optional<int> IntAt(const std::vector<std::string>& fields, size_t i) {
    if (i >= fields.size()) {
        return std::nullopt;
    }
    try {
        return CommandText::ToInt(fields[i]);
    } catch (const CommandTextError&) {
        return std::nullopt;
    }
}

// Type 23 separates its fields with slashes, the other types with colons. Splitting a command
// elsewhere with a fixed separator would misplace the fields of type 23.
std::vector<std::string> Fields(const EventRow& r) {
    return CommandText::Split(r.eventCommand, r.eventType == 23 ? '/' : ':');
}

// The object a command acts on, for the codes whose field 0 is an object.
std::optional<int> ActedOn(const EventRow& r) {
    switch (r.eventType) {
    case 2:
    case 9:
    case 10:
    case 11:
    case 14:
    case 18:
    case 19:
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
        return IntAt(Fields(r), 0);
    // Only the form with exactly three fields names an object first; with any other count field 0
    // is not taken as an object.
    case 20: {
        const auto f = Fields(r);
        return f.size() == 3 ? IntAt(f, 0) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

size_t Occurrences(const std::string& text, const char* mark) {
    size_t n = 0;
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
        ++n;
    }
    return n;
}

// A page whose 「 or 『 is never closed (or closed twice); empty when every page balances.
std::string UnbalancedBracket(const EventRow& r) {
    for (const auto& [language, text] : {std::pair{"JP", &r.mainText}, std::pair{"CH", &r.mainTextCH}}) {
        size_t start = 0;
        for (int page = 1;; ++page) {
            // Pages are separated by "//", and the last one runs to the end of the text. Brackets
            // must balance inside a page: 「a//b」 fails on page 1 with one 「 and no 」.
            const size_t end = text->find("//", start);
            const std::string p = text->substr(start, end == std::string::npos ? std::string::npos : end - start);
            for (const auto& [open, close] : {std::pair{"「", "」"}, std::pair{"『", "』"}}) {
                // Compares counts only, not order, and stops at the first page that differs.
                if (Occurrences(p, open) != Occurrences(p, close)) {
                    return std::string("page ") + std::to_string(page) + " (" + language + ") has " +
                           std::to_string(Occurrences(p, open)) + " " + open + " and " +
                           std::to_string(Occurrences(p, close)) + " " + close;
                }
            }
            if (end == std::string::npos) {
                return {};
            }
            start = end + 2;
        }
    }
    return {};
}

std::string Where(const EventRow& r) {
    return r.at.Text() + ": " + EventTypeName(r.eventType) + ": ";
}

} // namespace

// The step changes after episode 6: episode 1 starts at 10000, 6 at 10500 and 7 at 10700, so 10600
// is no episode start. EpisodeOf in the graph relies on each episode having its own number.
int EpisodeSection(int episode) {
    return episode <= 6 ? 9900 + 100 * episode : 10000 + 100 * episode;
}

// Targets are returned as written, without checking that the section has rows; CheckReferences
// does that. An empty result means the row does not move the story on, or its number cannot be
// read.
std::vector<int> ProceedTargets(const EventRow& r) {
    if (r.eventType == 1 || r.eventType == 17) {
        // The whole command is the section number, so it is passed as a single field and not
        // split.
        if (auto s = IntAt({r.eventCommand}, 0)) {
            return {*s};
        }
    }
    if (r.eventType == 4) {
        // Field 5 of a map move is the section to go to; -1 stays in the current one.
        if (auto s = IntAt(Fields(r), 5); s && *s != -1) {
            return {*s};
        }
    }
    if (r.eventType == EventCommandTable::CHOICE) {
        // Every answer that moves the story on; 0 lets the event go on in the same section.
        std::vector<int> targets;
        // Tries every field and keeps the positive numbers, so fields that are no numbers drop out
        // by themselves.
        for (const std::string& field : Fields(r)) {
            if (auto s = IntAt({field}, 0); s && *s > 0) {
                targets.push_back(*s);
            }
        }
        return targets;
    }
    return {};
}

std::vector<std::string> CheckReferences(const Scenario& scenario, const AssetFolders& folders) {
    std::vector<std::string> out;
    // With no folder given every map counts as present, which turns the map file checks off.
    // templateExists does the same for assets.
    const auto mapExists = [&](int id) {
        return folders.levels.empty() ||
               std::filesystem::exists(folders.levels / (std::to_string(id) + ".tmx"));
    };
    const auto templateExists = [&](const std::string& folder, const std::string& file) {
        return folders.assets.empty() || std::filesystem::exists(folders.assets / folder / (file + ".json"));
    };

    // These sets must be filled from all rows before the main loop below, because a row may name
    // an object, section or entrance that only a later row defines.
    std::set<int> nameIds, objects{PLAYER}, sections, entrances;
    for (const auto& r : scenario.objNames) {
        nameIds.insert(r.objNameId);
    }
    std::map<int, const ObjNameRow*> names;
    for (const auto& r : scenario.objNames) {
        // emplace keeps the first row of a repeated objNameId.
        names.emplace(r.objNameId, &r);
    }
    for (const auto& r : scenario.objects) {
        objects.insert(r.objId);
        sections.insert(r.gameSection);
        // Objects of type 4 count as placed and their section as known, but their map and template
        // are not checked.
        if (r.objType == 4) {
            continue;
        }
        if (!mapExists(r.mapId)) {
            out.push_back(r.at.Text() + ": map " + std::to_string(r.mapId) + " has no map file");
        }
        // Type 3 takes its template from the bed folder, type 2 is not checked for one, and the
        // others use Prefabs. An objNameId without a name row gives no finding at this point.
        if (auto it = names.find(r.objNameId); it != names.end() && r.objType != 2) {
            const bool bed = r.objType == 3;
            if (!templateExists(bed ? "Pregabs_bed" : "Prefabs", it->second->fileName)) {
                out.push_back(r.at.Text() + ": template " + std::string(bed ? "Pregabs_bed/" : "Prefabs/") +
                              it->second->fileName + " of objNameId " + std::to_string(r.objNameId) +
                              " does not exist");
            }
        }
    }
    for (const auto& r : scenario.events) {
        sections.insert(r.gameSection);
        // A create command places an object just as a map-object row does. It counts for the whole
        // scenario, whatever the order of the rows or their sections.
        if (r.eventType == 13) {
            if (auto id = IntAt(Fields(r), 0)) {
                objects.insert(*id);
            }
        }
    }
    for (const auto& r : scenario.mapMoves) {
        entrances.insert(r.entranceId);
        if (!mapExists(r.mapId)) {
            out.push_back(r.at.Text() + ": map " + std::to_string(r.mapId) + " has no map file");
        }
    }

    std::map<int, std::vector<int>> edges;
    std::map<int, const EventRow*> firstRow;
    size_t dangling = SIZE_MAX; // the first proceed to a section without rows
    for (const auto& r : scenario.events) {
        // Keeps the first event row of each section, which later gives findings about the section
        // a position.
        firstRow.emplace(r.gameSection, &r);
        if (r.eventId < 0 && !mapExists(-r.eventId)) {
            out.push_back(r.at.Text() + ": entry event of map " + std::to_string(-r.eventId) +
                          ", which has no map file");
        }
        if (auto obj = ActedOn(r); obj && !objects.count(*obj)) {
            out.push_back(Where(r) + "object " + std::to_string(*obj) +
                          " is never placed (no map-object row, no create command)");
        }
        const auto f = Fields(r);
        switch (r.eventType) {
        case 4: {
            auto effect = IntAt(f, 0);
            if (auto map = IntAt(f, 1); map && !mapExists(*map)) {
                out.push_back(Where(r) + "map " + std::to_string(*map) + " has no map file");
            }
            // Only effects 0 to 4 change the map. Effect 5 is thus reported in an entry event, but
            // not in an ordinary one, which arriving on a map does not start.
            if (r.eventId < 0 && effect && (*effect < 0 || *effect > 4)) {
                out.push_back(Where(r) + "effect " + std::to_string(*effect) +
                              " does not change the map, so this entry event restarts itself and never ends");
            }
            break;
        }
        case 13: {
            // Eleven or more fields mark a bed. The condition below groups as (bed or "nonChr"),
            // so both look in the bed folder.
            const bool bed = f.size() >= 11;
            if (f.size() > 3 && !templateExists(bed || f[3] == "nonChr" ? "Pregabs_bed" : "Prefabs", f[3])) {
                out.push_back(Where(r) + "template " + f[3] + " does not exist");
            }
            if (auto id = IntAt(f, 4); id && !nameIds.count(*id)) {
                out.push_back(Where(r) + "objNameId " + std::to_string(*id) + " is not in ObjName");
            }
            break;
        }
        case 15: {
            const auto op = IntAt(f, 0);
            const auto value = IntAt(f, 1);
            // Field 0 selects what field 1 means: 0 and 4 take a music number from 1 to 42, 3 a
            // sound effect from 0 to 33. Other operations are not checked.
            if (op && value && (*op == 0 || *op == 4) && (*value < MUSIC_FIRST || *value > MUSIC_LAST)) {
                out.push_back(Where(r) + "music " + std::to_string(*value) + " does not exist (" +
                              std::to_string(MUSIC_FIRST) + " to " + std::to_string(MUSIC_LAST) + ")");
            }
            if (op && value && *op == 3 && (*value < 0 || *value > EFFECT_LAST)) {
                out.push_back(Where(r) + "sound effect " + std::to_string(*value) + " does not exist (0 to " +
                              std::to_string(EFFECT_LAST) + ")");
            }
            break;
        }
        case 21:
            if (auto effect = IntAt({r.eventCommand}, 0); effect && *effect == 21 && !objects.count(1005)) {
                out.push_back(Where(r) + "effect 21 needs map object 1005, which is never placed");
            }
            break;
        case 29:
            // Only values from 101 to 899 are taken as entrances here; anything outside passes.
            if (auto value = IntAt(f, 2);
                value && *value >= 101 && *value <= 899 && !entrances.count(*value)) {
                out.push_back(Where(r) + "entrance " + std::to_string(*value) + " has no MapMoveEvent row");
            }
            break;
        default:
            break;
        }
        for (int target : ProceedTargets(r)) {
            // The edge is recorded even if the target has no rows. The walk below may visit such a
            // number, but it has no edges and is not in `sections`, so it is never listed as
            // unreached.
            edges[r.gameSection].push_back(target);
            if (!sections.count(target)) {
                if (dangling == SIZE_MAX) {
                    // Remembers the index of the finding pushed next, not a pointer, since `out`
                    // may move its elements as it grows. Later code may append to `out`, but must
                    // not sort it or remove from it.
                    dangling = out.size();
                }
                out.push_back(Where(r) + "section " + std::to_string(target) + " has no rows");
            }
        }
    }

    // Entry events that move on to a map whose entry event, in the same section, leads back: every
    // arrival starts the first again, for ever (whatever the curtain).
    std::map<std::pair<int, int>, std::vector<std::pair<int, const EventRow*>>> entryMoves; // (section, map)
    std::set<std::pair<int, int>> proceeded; // (section, entry event) that ends before any later row
    for (const auto& r : scenario.events) {
        if (r.eventId >= 0) {
            continue;
        }
        // Entry events are told apart by section and map, since the same map can have a different
        // one in each section.
        const std::pair key{r.gameSection, -r.eventId};
        // Depends on the order of the rows: once a type 1 or 17 row is seen, later map moves of
        // that entry event no longer count as part of a loop.
        if (r.eventType == 1 || r.eventType == 17) {
            proceeded.insert(key);
        }
        const auto f = Fields(r);
        const auto effect = IntAt(f, 0), map = IntAt(f, 1), section = IntAt(f, 5);
        // Field 5 must be readable and exactly -1. A move that names a section changes the story
        // state and so breaks the loop.
        if (r.eventType == 4 && !proceeded.count(key) && effect && *effect >= 0 && *effect <= 4 && map &&
            section && *section == -1) {
            entryMoves[key].push_back({*map, &r});
        }
    }
    // The lookup with [] further down can insert empty entries during this loop. std::map keeps
    // iterators and references valid then; a container that rehashes would not.
    for (const auto& [key, moves] : entryMoves) {
        for (const auto& [target, row] : moves) {
            std::set<int> seen;
            std::vector<int> todo{target};
            bool back = false;
            while (!todo.empty() && !back) {
                const int m = todo.back();
                todo.pop_back();
                // Tested before `seen`, so a move straight to the own map counts too. If 101 moves
                // to 102 and 102 back to 101, the walk from 101 takes 102, then 101, and stops;
                // the row of 102 is reported in its own turn.
                back = m == key.second;
                // Ends the walk on loops among other maps that do not include this one.
                if (!seen.insert(m).second) {
                    continue;
                }
                for (const auto& [next, unused] : entryMoves[{key.first, m}]) {
                    todo.push_back(next);
                }
            }
            if (back) {
                out.push_back(Where(*row) + "this entry event of map " + std::to_string(key.second) +
                              " leads back to its own map without moving the story on, so it restarts itself "
                              "and never ends (end it with a Proceed, or give the move a section)");
            }
        }
    }

    // Reachability: from the new game's section 0 and every episode's start.
    std::vector<int> todo{0};
    for (int n = 1; n <= 30; ++n) {
        const int start = EpisodeSection(n);
        // Every start is queued, even one without rows: it has no edges, so visiting it changes
        // nothing.
        todo.push_back(start);
        if (!sections.count(start)) {
            // No row exists to point at, so the finding carries a made-up position and names the
            // file to add.
            out.push_back("sections:0: episode " + std::to_string(n) + " has no section " +
                          std::to_string(start) + " (add sections/section-" + std::to_string(start) +
                          ".jsonl)");
        }
    }
    std::set<int> reached;
    while (!todo.empty()) {
        const int s = todo.back();
        todo.pop_back();
        // A section already visited is not expanded again, so story loops end.
        if (!reached.insert(s).second) {
            continue;
        }
        for (int next : edges[s]) {
            todo.push_back(next);
        }
    }
    // One fault, one finding: the sections a missing proceed target cuts off are its consequences, and
    // so are the sections only an unreached section leads to.
    std::set<int> unreached;
    for (int s : sections) {
        if (!reached.count(s)) {
            unreached.insert(s);
        }
    }
    // Tests count before [], which would otherwise insert a null row and dereference it. A section
    // that has only object rows has no event row and is named by its number.
    const auto at = [&](int s) {
        return firstRow.count(s) ? firstRow[s]->at.Text() : "section " + std::to_string(s);
    };
    const auto listed = [&](const std::set<int>& group) {
        std::string list;
        for (int s : group) {
            list += "\n    section " + std::to_string(s) + " (" + at(s) + ")";
        }
        return list;
    };
    std::set<int> targeted; // unreached sections another unreached one leads to
    for (int s : unreached) {
        for (int next : edges[s]) {
            // A section that leads to itself must not count as its own target, or it would be
            // passed over as a starting point below.
            if (next != s && unreached.count(next)) {
                targeted.insert(next);
            }
        }
    }
    // When some proceed has a missing target, all unreached sections are attached to the first
    // such finding and the separate reports are left out. If 10010 is missing and 10020 is
    // unreached, the finding about 10010 also lists 10020.
    if (dangling != SIZE_MAX && !unreached.empty()) {
        out[dangling] += ", so these sections are never reached:" + listed(unreached);
        return out;
    }
    for (int root : unreached) {
        // Only sections that no other unreached one leads to get a finding of their own. With 20
        // to 21 to 22 all unreached, 20 is reported and 21 and 22 are listed under it.
        if (targeted.count(root)) {
            continue;
        }
        std::set<int> cut;
        std::vector<int> walk{root};
        while (!walk.empty()) {
            const int s = walk.back();
            walk.pop_back();
            // Stays within the unreached sections, as reached ones are not cut off. The insert
            // also stops the walk on loops.
            if (unreached.count(s) && cut.insert(s).second) {
                walk.insert(walk.end(), edges[s].begin(), edges[s].end());
            }
        }
        // The walk puts the root in too; it heads the finding and must not be listed under itself.
        cut.erase(root);
        out.push_back(at(root) + ": section " + std::to_string(root) +
                      " is never reached from section 0 or an episode start" +
                      (cut.empty() ? "" : ", nor are the sections it leads to:" + listed(cut)));
    }
    return out;
}

// Works from the rows alone and needs no folders. Type 0 rows are checked completely in their own
// branch; the end of the loop handles types that carry their text inside the command.
std::vector<std::string> CheckTexts(const Scenario& scenario) {
    std::vector<std::string> out;
    for (const auto& r : scenario.events) {
        const auto f = Fields(r);
        // Compares whether the two fields are present, not what they contain.
        if (r.eventType == EventCommandTable::CHOICE && r.hasMainText != r.hasMainTextCH) {
            out.push_back(Where(r) + (r.hasMainText ? "answers without their Chinese texts (mainTextCH)"
                                                    : "Chinese answers without their Japanese texts (mainText)"));
            continue;
        }
        if (r.eventType == 0) {
            if (r.hasMainText != r.hasMainTextCH) {
                out.push_back(Where(r) + (r.hasMainText
                                              ? "a Japanese text without its Chinese text (mainTextCH)"
                                              : "a Chinese text without its Japanese text (mainText)"));
            }
            // Trimmed, so a name made of blanks counts as no speaker in all the checks below.
            const std::string speaker = f.empty() ? "" : CommandText::Trim(f[0]);
            if (!speaker.empty() && !r.hasCommandCH) {
                out.push_back(Where(r) + "the speaker " + speaker + " has no Chinese name (eventCommandCH)");
            }
            const auto bracket = IntAt(f, 1);
            const auto panel = IntAt(f, 2);
            // Mode 0 is compared explicitly: a missing or unreadable bracket field is not taken as
            // 0.
            if (bracket && *bracket == 0 && speaker.empty()) {
                out.push_back(Where(r) + "a page in 「」 (bracket mode 0) needs a speaker");
            }
            if (panel && *panel == 3 && !speaker.empty()) {
                out.push_back(Where(r) +
                              "the monologue panel (3) shows no speaker; drop the name or use panel 0 to 2");
            }
            if (panel && (*panel < 0 || *panel > 4)) {
                out.push_back(Where(r) + "panel " + std::to_string(*panel) + " does not exist (0 to 4)");
            }
            if (auto font = IntAt(f, 3); font && (*font < 0 || *font > 3)) {
                out.push_back(Where(r) + "font " + std::to_string(*font) + " does not exist (0 to 3)");
            }
            if (const std::string unbalanced = UnbalancedBracket(r); !unbalanced.empty()) {
                out.push_back(Where(r) + unbalanced);
            }
            if (bracket && *bracket == 0) {
                for (const std::string* text : {&r.mainText, &r.mainTextCH}) {
                    const std::string t = CommandText::Trim(*text);
                    // rfind with position 0 tests only the start of the text. The break below
                    // keeps it to one finding when both languages begin with the bracket.
                    if (t.rfind("「", 0) == 0) {
                        out.push_back(Where(r) +
                                      "bracket mode 0 adds 「」 itself; the text starts with 「 again");
                        break;
                    }
                }
            }
            continue;
        }
        const auto mode = IntAt(f, 0);
        // The modes of type 16 that show text; they matter only together with that type in the
        // next condition.
        const bool titleText = mode && (*mode == 1 || *mode == 2 || *mode == 9 || *mode == 10 || *mode == 12);
        const bool carriesText = (r.eventType == 16 && f.size() > 1 && titleText) ||
                                 (r.eventType == 32 && !f.empty() && CommandText::Trim(f[0]) == "0") ||
                                 r.eventType == 33;
        // These types keep their text in the command, so the counterpart is eventCommandCH and not
        // mainTextCH.
        if (carriesText && !r.hasCommandCH) {
            out.push_back(Where(r) + "a Japanese text without its Chinese text (eventCommandCH)");
        }
    }
    return out;
}

} // namespace scenario
