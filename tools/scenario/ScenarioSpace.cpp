#include "scenario/ScenarioSpace.h"

#include "events/CommandText.h"
#include "scenario/EventTypes.h"
#include "shell/FloorEntrances.h"

#include <map>
#include <optional>
#include <set>

namespace scenario {

namespace {

constexpr int FLOOR = 0;
constexpr int START_MAP = 109; // a new game and every episode begin in the guest room

std::optional<int> IntField(const std::vector<std::string>& f, size_t i) {
    if (i >= f.size()) {
        return std::nullopt;
    }
    try {
        return CommandText::ToInt(f[i]);
    } catch (const CommandTextError&) {
        return std::nullopt;
    }
}

bool IsEntrance(int v) {
    return v >= 101 && v <= 899;
}

std::string Cell(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// What is wrong with cell (x, y) of `map` as a place to walk to (`floor`) or to stand or look at (any cell
// inside the map but a wall); empty when fine.
std::string CellFault(const MapFileFacts& maps, int map, int x, int y, bool floor) {
    const auto it = maps.grids.find(map);
    if (it == maps.grids.end()) {
        return {}; // a missing map file is reported on its own
    }
    const MapGrid& g = it->second;
    if (!g.Inside(x, y)) {
        return "cell " + Cell(x, y) + " is outside map " + std::to_string(map) + " (" + std::to_string(g.width) +
               " x " + std::to_string(g.height) + " cells)";
    }
    const int v = g.At(x, y);
    if (v < 0) {
        return {}; // the map file's own fault names this cell
    }
    if (floor && v != FLOOR) {
        return "cell " + Cell(x, y) + " of map " + std::to_string(map) + " is not floor (value " +
               std::to_string(v) + ", " + g.RowAt(y) + ")";
    }
    if (!floor && v == 1) {
        return "cell " + Cell(x, y) + " of map " + std::to_string(map) + " is inside a wall (" + g.RowAt(y) + ")";
    }
    return {};
}

// The cell a command names and whether something stands there (or the camera only looks at it).
struct NamedCell {
    int x, y;
    bool floor;
    const char* what;
};

std::optional<NamedCell> CellOf(const EventRow& r) {
    const auto f = CommandText::Split(r.eventCommand);
    const auto at = [&](size_t i, bool floor, const char* what) -> std::optional<NamedCell> {
        const auto x = IntField(f, i), y = IntField(f, i + 1);
        if (!x || !y) {
            return std::nullopt;
        }
        return NamedCell{*x, *y, floor, what};
    };
    switch (r.eventType) {
    case 2:
    case 14:
    case 18:
    case 19:
        return at(1, true, "the move's target");
    case 13:
        return at(1, false, "the new character's cell"); // like an object: any cell but a wall
    case 20:
        return f.size() == 3 ? at(1, true, "the move's target") : at(0, true, "the player's new cell");
    case 6:
        return at(0, false, "the camera's target");
    case 29:
        return at(0, false, "the layer set's cell");
    default:
        return std::nullopt;
    }
}

} // namespace

int MapOfEvent(const EventRow& r, const Scenario& scenario) {
    if (r.mapId > 0) {
        return r.mapId;
    }
    if (r.eventId < 0) {
        return -r.eventId;
    }
    int map = 0;
    for (const auto& o : scenario.objects) {
        if (o.objId == r.eventId && o.objType != 4) {
            if (map != 0 && map != o.mapId) {
                return 0; // placed on more than one map: the row plays on whichever it is on
            }
            map = o.mapId;
        }
    }
    return map;
}

SpaceFindings CheckSpace(const Scenario& scenario, const MapFileFacts& maps) {
    SpaceFindings found;
    auto& out = found.errors;

    // Cells the rows name.
    for (const auto& m : scenario.mapMoves) {
        if (const std::string fault = CellFault(maps, m.mapId, m.posX, m.posY, true); !fault.empty()) {
            out.push_back(m.at.Text() + ": the arrival of entrance " + std::to_string(m.entranceId) + ": " + fault);
        }
    }
    for (const auto& o : scenario.objects) {
        if (o.objType == 4) {
            continue;
        }
 // Furniture may stand on cells painted blocked (3 and up); never in a wall or off the map.
        if (const std::string fault = CellFault(maps, o.mapId, o.posX, o.posY, false); !fault.empty()) {
            out.push_back(o.at.Text() + ": object " + std::to_string(o.objId) + ": " + fault);
        }
    }
    for (const auto& r : scenario.events) {
        const auto cell = CellOf(r);
        const int map = cell ? MapOfEvent(r, scenario) : 0;
        if (map == 0) {
            continue;
        }
        if (const std::string fault = CellFault(maps, map, cell->x, cell->y, cell->floor); !fault.empty()) {
            out.push_back(r.at.Text() + ": " + EventTypeName(r.eventType) + ": " + cell->what + ": " + fault);
        }
    }

    // The outer wall: a floor cell on the edge leads off the map.
    for (const auto& [id, g] : maps.grids) {
        std::string holes;
        int first = -1;
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < g.width; ++x) {
                if ((x == 0 || y == 0 || x == g.width - 1 || y == g.height - 1) && g.At(x, y) == FLOOR) {
                    holes += (holes.empty() ? "" : ", ") + Cell(x, y);
                    first = first < 0 ? y : first;
                }
            }
        }
        if (!holes.empty()) {
            out.push_back(g.RowAt(first) + ": the outer wall of map " + std::to_string(id) +
                          " has a hole: floor on the edge at " + holes + " (paint 1, or a door)");
        }
    }

    // Ways into each map: doors of other maps, the lift's floors (from a map with a lift), map moves.
    std::map<int, const MapMoveRow*> arrival;
    for (const auto& m : scenario.mapMoves) {
        arrival.emplace(m.entranceId, &m);
    }
    std::set<int> onCells, setByEvents, liftEntrances;
    for (const auto& [map, entrances] : maps.entrancesOfMap) {
        onCells.insert(entrances.begin(), entrances.end());
    }
    for (const auto& floor : FLOOR_ENTRANCES) {
        liftEntrances.insert(floor.begin(), floor.end());
    }
    std::map<int, std::set<int>> doors; // map -> maps its doors lead to
    for (const auto& [map, entrances] : maps.entrancesOfMap) {
        for (int e : entrances) {
            if (auto it = arrival.find(e); it != arrival.end()) {
                doors[map].insert(it->second->mapId);
            }
        }
    }
    std::set<int> withLift;
    for (const auto& [id, g] : maps.grids) {
        for (int v : g.cells) {
            if (v >= 900 && v <= 999) {
                withLift.insert(id);
            }
        }
    }
    // Map moves take the player only where their own story line goes: the main story or one episode.
    const auto lineOf = [](int section) { return section < 10000 ? 0 : section / 100; };
    std::map<int, std::set<int>> movedTo;                       // line -> maps a map move names
    std::map<std::pair<int, int>, const EventRow*> firstNeed; // (line, map) -> first row played there
    for (const auto& r : scenario.events) {
        const auto f = CommandText::Split(r.eventCommand);
        if (r.eventType == 4) {
            if (auto map = IntField(f, 1)) {
                movedTo[lineOf(r.gameSection)].insert(*map);
            }
        }
        if (r.eventType == 29) {
            if (auto value = IntField(f, 2); value && IsEntrance(*value)) {
                setByEvents.insert(*value);
                if (int map = MapOfEvent(r, scenario); map != 0 && arrival.count(*value)) {
                    doors[map].insert(arrival[*value]->mapId);
                }
            }
        }
        if (int map = MapOfEvent(r, scenario); map != 0) {
            firstNeed.emplace(std::pair{lineOf(r.gameSection), map}, &r);
        }
    }
    const auto enteredIn = [&](int line) {
        std::set<int> entered{START_MAP};
        entered.insert(movedTo[line].begin(), movedTo[line].end());
        std::vector<int> todo(entered.begin(), entered.end());
        bool liftReached = false;
        while (!todo.empty()) {
            const int map = todo.back();
            todo.pop_back();
            std::set<int> next = doors[map];
            if (withLift.count(map) && !liftReached) {
                liftReached = true;
                for (int e : liftEntrances) {
                    if (auto it = arrival.find(e); it != arrival.end()) {
                        next.insert(it->second->mapId);
                    }
                }
            }
            for (int n : next) {
                if (entered.insert(n).second) {
                    todo.push_back(n);
                }
            }
        }
        return entered;
    };
    const auto unused = [&](const MapMoveRow& m) {
        return !onCells.count(m.entranceId) && !setByEvents.count(m.entranceId) &&
               !liftEntrances.count(m.entranceId);
    };
    std::set<int> explained; // unused entrance rows told under the map they should lead into
    std::map<int, std::set<int>> entered;
    for (const auto& [need, row] : firstNeed) {
        const auto [line, map] = need;
        if (!entered.count(line)) {
            entered[line] = enteredIn(line);
        }
        if (!entered[line].count(map) && maps.grids.count(map)) {
            std::string doorless;
            for (const auto& m : scenario.mapMoves) {
                if (m.mapId == map && unused(m)) {
                    doorless += "\n    entrance " + std::to_string(m.entranceId) + " (" + m.at.Text() +
                                ") leads there but is on no map cell";
                    explained.insert(m.entranceId);
                }
            }
            out.push_back(row->at.Text() + ": map " + std::to_string(map) +
                          " can never be entered here: no door of a map the player reaches leads there, no map "
                          "move of this story line names it (a door painted over?)" + doorless);
        }
    }

    // Rows nothing uses.
    for (const auto& m : scenario.mapMoves) {
        if (unused(m) && !explained.count(m.entranceId)) {
            found.warnings.push_back(m.at.Text() + ": entrance " + std::to_string(m.entranceId) +
                                     " is on no map cell and no layer set makes it: nothing uses this row");
        }
    }
    std::set<int> namesUsed;
    for (const auto& o : scenario.objects) {
        namesUsed.insert(o.objNameId);
    }
    for (const auto& r : scenario.events) {
        if (r.eventType == 13) {
            if (auto id = IntField(CommandText::Split(r.eventCommand), 4)) {
                namesUsed.insert(*id);
            }
        }
    }
    for (const auto& n : scenario.objNames) {
        if (!namesUsed.count(n.objNameId)) {
            found.warnings.push_back(n.at.Text() + ": objNameId " + std::to_string(n.objNameId) + " (" +
                                     n.fileName + ") is used by no object row and no create command");
        }
    }
    return found;
}

} // namespace scenario
