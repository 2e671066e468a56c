/*
 * Brings the play state to a chosen section of the story by replaying the sections that lead to
 * it. A request is parsed from text, parked by Request and handed out once by Take; Install then
 * reads the event flow from the origin database, treats sections as points joined by the events
 * that move between them, and searches for a shortest route. It installs the sections of that
 * route in order through DBManager, while the map, cell, chapter and lift state are worked out in
 * DataManager::LoadData. A map and cell named in the request are set last and win over the
 * computed ones.
 */
#include "shell/StartAnywhere.h"

#include "db/SqliteDatabase.h"
#include "engine/core/Log.h"
#include "events/ChoiceText.h"
#include "events/CommandText.h"
#include "map/MapManager.h"
#include "state/ConstUtil.h"
#include "state/DBManager.h"
#include "state/DataManager.h"

#include <map>
#include <queue>
#include <regex>
#include <set>

namespace StartAnywhere {

namespace {

std::optional<StartRequest>& Pending() {
    static std::optional<StartRequest> pending;
    return pending;
}

struct FlowRow {
    int section, eventId, mapId, type;
    std::string command;
};

// Reads in stored order, which settles ties in the route search. An error is logged and whatever
// was read so far is returned; with no rows at all, only section 0 can still be reached.
std::vector<FlowRow> ReadFlow() {
    std::vector<FlowRow> rows;
    try {
        SqliteDatabase origin(ConstUtil::Game::ORIGIN_DB_NAME);
        auto table = origin.ExecuteQuery(
            "SELECT gameSection, eventId, mapId, eventType, eventCommand FROM EventFlow ORDER BY rowid;");
        for (const DataRow& r : table ? table->Rows : std::vector<DataRow>{}) {
            rows.push_back({r.GetInt("gameSection"), r.GetInt("eventId"), r.GetInt("mapId"), r.GetInt("eventType"),
                            r.GetString("eventCommand")});
        }
    } catch (const std::exception& e) {
        vz::Log::Error("start: the story's flow cannot be read: {}", e.what());
    }
    return rows;
}

// Empty for a field that is absent or not a number, so callers can probe commands of differing
// lengths.
std::optional<int> IntAt(const std::vector<std::string>& f, size_t i) {
    try {
        return i < f.size() ? std::optional<int>(CommandText::ToInt(f[i])) : std::nullopt;
    } catch (const CommandTextError&) {
        return std::nullopt;
    }
}

// The sections a row moves the story on to (proceeds, map moves with a section, choices).
std::vector<int> TargetsOf(const FlowRow& r) {
    const auto f = CommandText::Split(r.command);
    switch (r.type) {
    case 1:
    case 17:
        if (auto s = IntAt(f, 0)) {
            return {*s};
        }
        return {};
    // A map move: field 5 is the section to go to, with -1 for none. Install reads the map and
    // cell from fields 1 to 3 of the same command.
    case 4:
        if (auto s = IntAt(f, 5); s && *s != -1) {
            return {*s};
        }
        return {};
    // Can lead to several sections: each field that is a number above 0 counts as a target, and
    // the rest are passed over.
    case 34: {
        std::vector<int> out;
        for (size_t i = 0; i < f.size(); ++i) {
            if (auto s = IntAt(f, i); s && *s > 0) {
                out.push_back(*s);
            }
        }
        return out;
    }
    default:
        return {};
    }
}

// The cell of the lowest entranceId on the map, or nothing when the map has no arrivals or they
// cannot be read.
std::optional<std::pair<int, int>> ArrivalOn(int map) {
    try {
        SqliteDatabase origin(ConstUtil::Game::ORIGIN_DB_NAME);
        auto rows = origin.ExecuteQuery("SELECT posX, posY FROM MapMoveEvent WHERE mapId == ? ORDER BY entranceId;",
                                        {map});
        if (rows && !rows->Rows.empty()) {
            return std::pair{rows->Rows.front().GetInt("posX"), rows->Rows.front().GetInt("posY")};
        }
    } catch (const std::exception& e) {
        vz::Log::Warn("start: the arrivals on map {} cannot be read: {}", map, e.what());
    }
    return std::nullopt;
}

struct Edge {
    int to;
    // Points into the vector from ReadFlow, which has to outlive the edges and must not grow while
    // they are in use.
    const FlowRow* row;
};

} // namespace

std::optional<StartRequest> Parse(const std::string& text) {
    // Accepts "12" or "12:3:4,5" (section, map, x, y) and nothing between: "12:3" is refused. The
    // map and both coordinates are therefore set together or not at all.
    static const std::regex shape(R"(^(\d+)(?::(\d+):(\d+),(\d+))?$)");
    std::smatch m;
    if (!std::regex_match(text, m, shape)) {
        return std::nullopt;
    }
    try {
        StartRequest start{std::stoi(m[1]), {}, {}, {}};
        if (m[2].matched) {
            start.map = std::stoi(m[2]);
            start.x = std::stoi(m[3]);
            start.y = std::stoi(m[4]);
        }
        return start;
    } catch (const std::exception&) {
        return std::nullopt; // out of range
    }
}

// A later request replaces one not yet taken.
void Request(const StartRequest& start) {
    Pending() = start;
}

// Copies the request before clearing it, so a second call gets nothing and the start is used once.
std::optional<StartRequest> Take() {
    auto start = Pending();
    Pending().reset();
    return start;
}

namespace {

// Breadth-first from each start, so the route is a shortest way through the story.
std::vector<Step> RouteIn(const std::vector<FlowRow>& flow, int section, std::map<std::pair<int, int>, const FlowRow*>* via) {
    std::map<int, std::vector<Edge>> edges;
    std::set<int> sections, targeted;
    for (const FlowRow& r : flow) {
        sections.insert(r.section);
        for (int t : TargetsOf(r)) {
            edges[r.section].push_back({t, &r});
            // An event that stays in its own section does not count; otherwise an episode's first
            // section with such an event would look reachable and never be tried as a start.
            if (t != r.section) {
                targeted.insert(t);
            }
        }
    }
    // Section 0 is tried first, so a way through from the beginning wins even where an episode's
    // start is nearer.
    std::vector<int> starts{0};
    for (int s : sections) {
        if (s != 0 && !targeted.count(s)) {
            starts.push_back(s); // an episode's first section
        }
    }
    for (int start : starts) {
        // Maps each reached section to the one before it and the row that led there, and doubles
        // as the list of sections visited. The start points to itself.
        std::map<int, std::pair<int, const FlowRow*>> from{{start, {start, nullptr}}};
        std::queue<int> todo;
        todo.push(start);
        while (!todo.empty() && !from.count(section)) {
            const int s = todo.front();
            todo.pop();
            for (const Edge& e : edges[s]) {
                // Only the first way into a section is kept. Sections are taken in order of
                // distance, so that way is a shortest one: with 0→3, 3→7 and 0→7, section 7 is
                // entered straight from 0.
                if (from.emplace(e.to, std::pair{s, e.row}).second) {
                    todo.push(e.to);
                }
            }
        }
        if (!from.count(section)) {
            continue;
        }
        std::vector<Step> route;
        // Walks back from the goal and puts each step in front, which turns the route the right
        // way round. When the goal is the start itself, the loop does not run.
        for (int s = section; s != start; s = from[s].first) {
            route.insert(route.begin(), {s, from[s].second->eventId});
            if (via) {
                (*via)[{from[s].first, s}] = from[s].second;
            }
        }
        // The 0 is only a filler, since no event leads to the first section; Install does not read
        // it.
        route.insert(route.begin(), {start, 0});
        return route;
    }
    return {};
}

} // namespace

// Passes no map for the rows, because they are gone once this call returns.
std::vector<Step> Route(int section) {
    return RouteIn(ReadFlow(), section, nullptr);
}

// Returns false when no route exists, leaving the section at 0 and the rest of the position alone.
// On success the position holds the requested section and the place the route ends at.
bool Install(const StartRequest& start) {
    const std::vector<FlowRow> flow = ReadFlow();
    std::map<std::pair<int, int>, const FlowRow*> via;
    const std::vector<Step> route = RouteIn(flow, start.section, &via);
    if (route.empty()) {
        vz::Log::Error("start: no way through the story leads to section {}; a new game starts instead",
                       start.section);
        DataManager::LoadData.LastGameSection = 0;
        return false;
    }
    SaveData& position = DataManager::LoadData;
    // A default SaveData supplies the starting map and cell, so the replay does not begin from the
    // place of an earlier save.
    const SaveData fresh;
    position.LastGameChapter = 1;
    position.LastMapId = fresh.LastMapId;
    position.LastGridPositionX = fresh.LastGridPositionX;
    position.LastGridPositionY = fresh.LastGridPositionY;
    DBManager db(MapManager::Instance());
    std::string walked;
    for (size_t i = 0; i < route.size(); ++i) {
        const Step& step = route[i];
        position.LastGameSection = step.section;
        if (i == 0) {
            db.InstallFreshSection();
        } else {
            db.InstallSection(step.byEvent); // the proceeding event's rows go, as they would in play
            // Where that move left the player: a map move names the cell, a proceed the event's map.
            const FlowRow* row = via[{route[i - 1].section, step.section}];
            // RouteIn recorded a row for each neighbouring pair on the route, so the lookup above
            // finds one and the pointer is not null.
            const auto f = CommandText::Split(row->command);
            // A map move is used only when its map and both coordinates can be read. Otherwise the
            // map is the row's mapId or, when that is not positive, the negated eventId: event -12
            // stands for map 12. A map of 0, or the one the player is already on, leaves the
            // position as it is.
            if (row->type == 4 && IntAt(f, 1) && IntAt(f, 2) && IntAt(f, 3)) {
                position.LastMapId = *IntAt(f, 1);
                position.LastGridPositionX = *IntAt(f, 2);
                position.LastGridPositionY = *IntAt(f, 3);
            } else if (const int map = row->mapId > 0 ? row->mapId : row->eventId < 0 ? -row->eventId : 0;
                       map != 0 && map != position.LastMapId) {
                // The player came in through a door of that map: its first arrival cell.
                position.LastMapId = map;
                if (const auto cell = ArrivalOn(map)) {
                    position.LastGridPositionX = cell->first;
                    position.LastGridPositionY = cell->second;
                }
            }
        }
        // What the sections before the last set for good: the lift and the chapter.
        for (const FlowRow& r : flow) {
            // The last section is left out because it is only being entered and its events have
            // yet to run. In the earlier ones the rows apply in stored order, so a later value
            // replaces an earlier one.
            if (r.section != step.section || i + 1 == route.size()) {
                continue;
            }
            const auto f = CommandText::Split(r.command);
            if (r.type == 31) {
                if (auto state = IntAt(f, 0)) {
                    position.LastElevatorState = *state;
                }
            } else if (r.type == 16 && IntAt(f, 0) == 8) {
                // The chapter is field 1 of a type 16 command whose field 0 is 8; other type 16
                // rows change nothing here.
                if (auto chapter = IntAt(f, 1)) {
                    position.LastGameChapter = *chapter;
                }
            }
        }
        walked += (walked.empty() ? "" : " → ") + std::to_string(step.section);
    }
    // Comes after the replay so that it wins. It moves only the player; the installed sections
    // stay as the route left them.
    if (start.map) {
        position.LastMapId = *start.map;
        position.LastGridPositionX = *start.x;
        position.LastGridPositionY = *start.y;
    }
    vz::Log::Info("start at section {} on map {} ({}, {}): sections {} installed", start.section,
                  position.LastMapId, position.LastGridPositionX, position.LastGridPositionY, walked);
    return true;
}

} // namespace StartAnywhere
