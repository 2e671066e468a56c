/*
 * Checks the scenario tables row by row and against each other, and returns the faults as lines of
 * text. Repeated keys are looked for in StructuralErrors, which neither form of CheckScenario
 * calls. Both forms go through CheckRows; the one with asset folders also passes the map facts
 * gathered there to the space check, adds the reference, text and talk window checks, and merges
 * the findings of one row at the end.
 */
#include "scenario/ScenarioChecker.h"

#include "events/ChoiceText.h"
#include "events/CommandSignature.h"
#include "events/EventCommandTable.h"
#include "scenario/EventTypes.h"
#include "scenario/MapFileCheck.h"
#include "scenario/ScenarioSpace.h"
#include "scenario/TalkFit.h"

#include <map>
#include <set>

namespace scenario {

namespace {

std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) {
        return {};
    }
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

void CheckCommand(const EventRow& r, const std::string& command, const char* language,
                  std::vector<std::string>& out) {
    if (const auto fault = CommandSignature::Check(r.eventType, command)) {
        out.push_back(r.at.Text() + ": " + EventTypeName(r.eventType) + " (" + language +
                      "): " + fault->message);
    }
}

// The answers and their sections must agree in number, in both languages.
void CheckChoice(const EventRow& r, std::vector<std::string>& out) {
    std::string error;
    // A fault in the Japanese pair ends the check, so at most one finding per row comes from here.
    if (!ReadChoice(r.eventCommand, r.mainText, error)) {
        out.push_back(r.at.Text() + ": Choice (JP): " + error);
        return;
    }
    if (!ReadChoice(r.eventCommandCH, r.mainTextCH, error)) {
        out.push_back(r.at.Text() + ": Choice (CH): " + error);
    }
}

void CheckQuotes(const SourceLocation& at, const char* member, const std::string& text,
                 std::vector<std::string>& out) {
    if (text.find('"') != std::string::npos) {
        out.push_back(at.Text() + ": " + member + " contains a double quote; use 「」 or '' instead");
    }
}

} // namespace

std::vector<std::string> StructuralErrors(const Scenario& scenario) {
    std::vector<std::string> out;
    std::map<int, const ObjNameRow*> names;
    for (const auto& r : scenario.objNames) {
        // emplace leaves an existing entry alone, so a third row with the same key is also
        // reported against the first.
        auto [it, fresh] = names.emplace(r.objNameId, &r);
        if (!fresh) {
            out.push_back(r.at.Text() + ": objNameId " + std::to_string(r.objNameId) +
                          " is already defined at " + it->second->at.Text());
        }
    }
    std::map<std::tuple<int, int, int, int>, const EventRow*> orders;
    for (const auto& r : scenario.events) {
        // All four fields form the key: the same orderId may return in another section, event or
        // map.
        auto [it, fresh] = orders.emplace(std::tuple{r.gameSection, r.eventId, r.mapId, r.orderId}, &r);
        if (!fresh) {
            out.push_back(r.at.Text() + ": orderId " + std::to_string(r.orderId) + " of event " +
                          std::to_string(r.eventId) + " is already used at " + it->second->at.Text());
        }
    }
    return out;
}

namespace {

// An empty levelsDir skips the map files; facts may be null when the caller has no use for them.
std::vector<std::string> CheckRows(const Scenario& scenario, const std::filesystem::path& levelsDir,
                                   MapFileFacts* facts) {
    std::vector<std::string> out;
    std::set<int> nameIds;
    for (const auto& r : scenario.objNames) {
        nameIds.insert(r.objNameId);
        CheckQuotes(r.at, "fileName", r.fileName, out);
        CheckQuotes(r.at, "chrName", r.chrName, out);
    }
    for (const auto& r : scenario.events) {
        // Without a known type there is no signature to check against, so the row's other checks
        // are skipped.
        if (EventTypeName(r.eventType).empty()) {
            out.push_back(r.at.Text() + ": unknown eventType " + std::to_string(r.eventType) + " (0 to " +
                          std::to_string(EVENT_TYPE_COUNT - 1) + ")");
            continue;
        }
        CheckQuotes(r.at, "eventCommand", r.eventCommand, out);
        CheckQuotes(r.at, "mainText", r.mainText, out);
        CheckQuotes(r.at, "eventCommandCH", r.eventCommandCH, out);
        CheckQuotes(r.at, "mainTextCH", r.mainTextCH, out);
        if (r.eventType == EventCommandTable::CHOICE) {
            CheckChoice(r, out);
        } else {
            CheckCommand(r, r.eventCommand, "JP", out);
            // Chinese text equal to the Japanese has the same faults, so it is checked only when
            // it differs.
            if (r.eventCommandCH != r.eventCommand) {
                CheckCommand(r, r.eventCommandCH, "CH", out);
            }
        }
        if (r.eventType == 0 && Trim(r.mainText).empty()) {
            out.push_back(r.at.Text() + ": Talk without mainText");
        }
    }
    for (const auto& r : scenario.objects) {
        // Rows of type 4 may carry an objNameId that ObjName lacks. nameIds is complete here
        // because the names were read first.
        if (r.objType != 4 && !nameIds.count(r.objNameId)) {
            out.push_back(r.at.Text() + ": objNameId " + std::to_string(r.objNameId) + " is not in ObjName");
        }
    }
    std::map<int, const MapMoveRow*> moves;
    for (const auto& r : scenario.mapMoves) {
        if (r.entranceId < 101 || r.entranceId > 899) {
            out.push_back(r.at.Text() + ": entranceId must be 101 to 899");
        }
        auto [it, fresh] = moves.emplace(r.entranceId, &r);
        if (!fresh) {
            out.push_back(r.at.Text() + ": entrance " + std::to_string(r.entranceId) +
                          " already has a row at " + it->second->at.Text() + " (only the first is used)");
        }
    }
    if (!levelsDir.empty()) {
        MapFileFacts read = CheckMapFiles(levelsDir, out);
        // The check goes one way: a painted entrance needs a row, but a row without a painted cell
        // is not reported here.
        for (const auto& [entrance, at] : read.entrances) {
            if (!moves.count(entrance)) {
                out.push_back(at + ": entrance " + std::to_string(entrance) +
                              " has no MapMoveEvent row (add it to MapMoveEvent.jsonl)");
            }
        }
        if (facts) {
            *facts = std::move(read);
        }
    }
    return out;
}

// Cuts at the first colon followed by a space; the colon between file and line has none after it.
// "a.jsonl:12: text" gives "a.jsonl:12", and text without such a colon gives an empty location.
std::string LocationOf(const std::string& finding) {
    // "file:line: message": the location ends at the second ": " counted from the line number.
    const size_t colon = finding.find(": ");
    return colon == std::string::npos ? std::string() : finding.substr(0, colon);
}

} // namespace

// Joins findings with the same location into the first of them and keeps the order: "a:3: x",
// "b:1: y", "a:3: z" become "a:3: x; also z" and "b:1: y". Findings without a location are never
// joined.
std::vector<std::string> OneFindingPerRow(const std::vector<std::string>& findings) {
    std::vector<std::string> out;
    std::map<std::string, size_t> at;
    for (const std::string& f : findings) {
        const std::string where = LocationOf(f);
        auto it = where.empty() ? at.end() : at.find(where);
        if (it == at.end()) {
            if (!where.empty()) {
                // An index rather than a pointer, because out grows and may move its strings.
                at.emplace(where, out.size());
            }
            out.push_back(f);
        } else {
            out[it->second] += "; also " + f.substr(where.size() + 2);
        }
    }
    return out;
}

// Runs the row and map file checks alone and returns their findings unmerged.
std::vector<std::string> CheckScenario(const Scenario& scenario, const std::filesystem::path& levelsDir) {
    return CheckRows(scenario, levelsDir, nullptr);
}

std::vector<std::string> CheckScenario(const Scenario& scenario, const AssetFolders& folders,
                                       std::vector<std::string>* warnings) {
    MapFileFacts maps;
    std::vector<std::string> out = CheckRows(scenario, folders.levels, &maps);
    // CheckRows must have filled maps by now. Without a levels folder it stays empty, and the
    // space check would have no grids to look at.
    if (!folders.levels.empty()) {
        SpaceFindings space = CheckSpace(scenario, maps);
        out.insert(out.end(), space.errors.begin(), space.errors.end());
        if (warnings) {
            warnings->insert(warnings->end(), space.warnings.begin(), space.warnings.end());
        }
    }
    for (auto&& part : {CheckReferences(scenario, folders), CheckTexts(scenario)}) {
        out.insert(out.end(), part.begin(), part.end());
    }
    if (!folders.assets.empty()) {
        std::string error;
        // A panel file that cannot be read becomes a finding of its own; the findings gathered so
        // far are still returned.
        if (const auto panels = ReadTalkPanels(folders.assets / "Prefabs/UI/TalkWindow.json", error)) {
            const auto fit = CheckTalkFit(scenario, *panels);
            out.insert(out.end(), fit.begin(), fit.end());
        } else {
            out.push_back(error);
        }
    }
    return OneFindingPerRow(out);
}

} // namespace scenario
