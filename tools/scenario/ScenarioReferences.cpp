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
constexpr int PLAYER = 1000;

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
    case 20: {
        const auto f = Fields(r);
        return f.size() == 3 ? IntAt(f, 0) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::string Where(const EventRow& r) {
    return r.at.Text() + ": " + EventTypeName(r.eventType) + ": ";
}

} // namespace

int EpisodeSection(int episode) {
    return episode <= 6 ? 9900 + 100 * episode : 10000 + 100 * episode;
}

std::vector<int> ProceedTargets(const EventRow& r) {
    if (r.eventType == 1 || r.eventType == 17) {
        if (auto s = IntAt({r.eventCommand}, 0)) {
            return {*s};
        }
    }
    if (r.eventType == 4) {
        if (auto s = IntAt(Fields(r), 5); s && *s != -1) {
            return {*s};
        }
    }
    if (r.eventType == EventCommandTable::CHOICE) {
        // Every answer that moves the story on; 0 lets the event go on in the same section.
        std::vector<int> targets;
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
    const auto mapExists = [&](int id) {
        return folders.levels.empty() ||
               std::filesystem::exists(folders.levels / (std::to_string(id) + ".tmx"));
    };
    const auto templateExists = [&](const std::string& folder, const std::string& file) {
        return folders.assets.empty() || std::filesystem::exists(folders.assets / folder / (file + ".json"));
    };

    std::set<int> nameIds, objects{PLAYER}, sections, entrances;
    for (const auto& r : scenario.objNames) {
        nameIds.insert(r.objNameId);
    }
    std::map<int, const ObjNameRow*> names;
    for (const auto& r : scenario.objNames) {
        names.emplace(r.objNameId, &r);
    }
    for (const auto& r : scenario.objects) {
        objects.insert(r.objId);
        sections.insert(r.gameSection);
        if (r.objType == 4) {
            continue;
        }
        if (!mapExists(r.mapId)) {
            out.push_back(r.at.Text() + ": map " + std::to_string(r.mapId) + " has no map file");
        }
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
    for (const auto& r : scenario.events) {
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
            if (r.eventId < 0 && effect && (*effect < 0 || *effect > 4)) {
                out.push_back(Where(r) + "effect " + std::to_string(*effect) +
                              " does not change the map, so this entry event restarts itself and never ends");
            }
            break;
        }
        case 13: {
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
            if (auto value = IntAt(f, 2);
                value && *value >= 101 && *value <= 899 && !entrances.count(*value)) {
                out.push_back(Where(r) + "entrance " + std::to_string(*value) + " has no MapMoveEvent row");
            }
            break;
        default:
            break;
        }
        for (int target : ProceedTargets(r)) {
            edges[r.gameSection].push_back(target);
            if (!sections.count(target)) {
                out.push_back(Where(r) + "section " + std::to_string(target) + " has no rows");
            }
        }
    }

    // Reachability: from the new game's section 0 and every episode's start.
    std::vector<int> todo{0};
    for (int n = 1; n <= 30; ++n) {
        const int start = EpisodeSection(n);
        todo.push_back(start);
        if (!sections.count(start)) {
            out.push_back("sections:0: episode " + std::to_string(n) + " has no section " +
                          std::to_string(start) + " (add sections/section-" + std::to_string(start) +
                          ".jsonl)");
        }
    }
    std::set<int> reached;
    while (!todo.empty()) {
        const int s = todo.back();
        todo.pop_back();
        if (!reached.insert(s).second) {
            continue;
        }
        for (int next : edges[s]) {
            todo.push_back(next);
        }
    }
    for (int s : sections) {
        if (!reached.count(s)) {
            const std::string at =
                firstRow.count(s) ? firstRow[s]->at.Text() : "section " + std::to_string(s);
            out.push_back(at + ": section " + std::to_string(s) +
                          " is never reached from section 0 or an episode start");
        }
    }
    return out;
}

std::vector<std::string> CheckTexts(const Scenario& scenario) {
    std::vector<std::string> out;
    for (const auto& r : scenario.events) {
        const auto f = Fields(r);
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
            const std::string speaker = f.empty() ? "" : CommandText::Trim(f[0]);
            if (!speaker.empty() && !r.hasCommandCH) {
                out.push_back(Where(r) + "the speaker " + speaker + " has no Chinese name (eventCommandCH)");
            }
            const auto bracket = IntAt(f, 1);
            const auto panel = IntAt(f, 2);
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
            if (bracket && *bracket == 0) {
                for (const std::string* text : {&r.mainText, &r.mainTextCH}) {
                    const std::string t = CommandText::Trim(*text);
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
        const bool titleText = mode && (*mode == 1 || *mode == 2 || *mode == 9 || *mode == 10 || *mode == 12);
        const bool carriesText = (r.eventType == 16 && f.size() > 1 && titleText) ||
                                 (r.eventType == 32 && !f.empty() && CommandText::Trim(f[0]) == "0") ||
                                 r.eventType == 33;
        if (carriesText && !r.hasCommandCH) {
            out.push_back(Where(r) + "a Japanese text without its Chinese text (eventCommandCH)");
        }
    }
    return out;
}

} // namespace scenario
