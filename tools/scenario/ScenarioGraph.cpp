/*
 * Builds Graphviz DOT text for the story in two phases. Event rows are first gathered into ordered
 * sets of sections, played maps and proceeds, so repeated links collapse and the same input gives
 * the same text. Nodes and edges are then printed: sections, proceeds, maps, the entrances between
 * maps, and dotted lines from sections to maps. Targets come from ReadChoice for choices and from
 * ProceedTargets for other rows.
 */
#include "scenario/ScenarioGraph.h"

#include "events/ChoiceText.h"
#include "events/EventCommandTable.h"
#include "scenario/ScenarioReferences.h"

#include <fmt/format.h>

#include <set>

namespace scenario {

namespace {

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

// Inverts EpisodeSection by trying episodes 1 to 30, so the numbering rule stays in one place.
// 10700 gives 7; 10600 starts no episode and gives 0.
int EpisodeOf(int section) {
    for (int n = 1; n <= 30; ++n) {
        if (EpisodeSection(n) == section) {
            return n;
        }
    }
    return 0;
}

} // namespace

std::string StoryGraph(const Scenario& scenario, const std::map<int, std::vector<int>>& entrancesOfMap) {
    std::string dot = "digraph story {\n  rankdir=LR;\n  node [fontname=\"Noto Sans CJK JP\"];\n";
    std::set<int> sections;
    std::map<int, std::set<int>> mapsOfSection;
    std::set<std::tuple<int, int, std::string>> proceeds;
    for (const auto& r : scenario.events) {
        sections.insert(r.gameSection);
        // A row's own map comes first. Without one, a negative eventId names the map: -105 is the
        // entry event of map 105. Rows with neither add no link.
        if (r.mapId > 0) {
            mapsOfSection[r.gameSection].insert(r.mapId);
        } else if (r.eventId < 0) {
            mapsOfSection[r.gameSection].insert(-r.eventId);
        }
        const std::string event =
            r.eventId < 0 ? "entry of " + std::to_string(-r.eventId) : "event " + std::to_string(r.eventId);
        if (r.eventType == EventCommandTable::CHOICE) {
            // One edge per answer, labelled with its text.
            std::string error;
            // A choice that cannot be read adds no edges here; its error text is dropped.
            if (const auto choice = ReadChoice(r.eventCommand, r.mainText, error)) {
                for (size_t i = 0; i < choice->sections.size(); ++i) {
                    if (choice->sections[i] > 0) {
                        proceeds.insert({r.gameSection, choice->sections[i],
                                         event + ": 「" + choice->answers[i] + "」"});
                    }
                }
            }
            // ProceedTargets knows choices too, so going on would add the same edges again without
            // their answers.
            continue;
        }
        for (int target : ProceedTargets(r)) {
            proceeds.insert({r.gameSection, target, event});
        }
    }
    for (const auto& r : scenario.objects) {
        sections.insert(r.gameSection);
    }
    dot += "  subgraph cluster_sections {\n    label=\"sections\";\n    node [shape=ellipse];\n";
    for (int s : sections) {
        const int episode = EpisodeOf(s);
        const std::string label =
            episode ? fmt::format("EP{} ({})", episode, s) : fmt::format("section {}", s);
        dot +=
            fmt::format("    s{} [label={}{}];\n", s, Quoted(label), s == 0 || episode ? ", style=bold" : "");
    }
    dot += "  }\n";
    // A target without rows has no node above; Graphviz creates one when the edge names it,
    // outside the cluster and without a label of ours.
    for (const auto& [from, to, why] : proceeds) {
        dot += fmt::format("  s{} -> s{} [label={}];\n", from, to, Quoted(why));
    }
    dot += "  subgraph cluster_maps {\n    label=\"maps\";\n    node [shape=box];\n";
    std::set<int> maps;
    for (const auto& r : scenario.mapMoves) {
        maps.insert(r.mapId);
    }
    for (const auto& [map, entrances] : entrancesOfMap) {
        maps.insert(map);
    }
    for (int m : maps) {
        dot += fmt::format("    m{} [label={}];\n", m, Quoted("map " + std::to_string(m)));
    }
    dot += "  }\n";
    // Entrance value to the map it arrives on. emplace keeps the first row when an entranceId
    // repeats.
    std::map<int, int> arrival;
    for (const auto& r : scenario.mapMoves) {
        arrival.emplace(r.entranceId, r.mapId);
    }
    for (const auto& [map, entrances] : entrancesOfMap) {
        for (int e : entrances) {
            // A painted entrance without a row has no known arrival and is left out.
            if (auto it = arrival.find(e); it != arrival.end()) {
                dot += fmt::format("  m{} -> m{} [label={}, color=darkgreen];\n", map, it->second,
                                   Quoted(std::to_string(e)));
            }
        }
    }
    for (const auto& [s, maps2] : mapsOfSection) {
        for (int m : maps2) {
            dot += fmt::format("  s{} -> m{} [style=dotted, arrowhead=none, color=gray];\n", s, m);
        }
    }
    return dot + "}\n";
}

} // namespace scenario
