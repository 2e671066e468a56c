// The real game, played headless, killed just before its N-th file write for every N (a preloaded shim
// counts the writes, renames and removals in the data folder): a new game with the opening's section
// change and a save, a section change with a map move, and a load from the title. After every kill the
// game is started again on what the kill left: it must resume a playable game whose play position and
// working tables belong together, the old state or the new one, never a mix, with nothing set aside
// as damaged. VZ_KILL_BUDGET_SECONDS bounds the time (default 150 s; 0 for no bound): over budget,
// every k-th write is killed at instead of every one, and the output says so.
#include "GameRun.h"
#include "playthrough/PlaythroughScript.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>

namespace fs = std::filesystem;
using nlohmann::json;
using playthrough::CellTap;

namespace {

constexpr double PAGE = 0.6;
constexpr double PANEL = 0.6;

using durability::Outcome;

// Plays `script` on `data` with `args` and the write-counting shim: killed before write `killAt` (when
// > 0); `countFile` receives the number of writes of a run that ends by itself.
Outcome Play(const fs::path& data, const std::vector<std::string>& args, const fs::path& script,
             long killAt = 0, const fs::path& countFile = {}) {
    return durability::PlayGame(data, script, args, {true, killAt, countFile});
}

// The rows of `sql`, one text line per row.
std::string Rows(const fs::path& db, const std::string& sql) {
    sqlite3* handle = nullptr;
    std::string out;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(st); ++c) {
                    const unsigned char* text = sqlite3_column_text(st, c);
                    out += (text ? reinterpret_cast<const char*>(text) : "null") + std::string("|");
                }
                out += "\n";
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(handle);
    return out;
}

// What a resumed game stands on: its section and which events and objects the working tables hold
// (objects by who they are; where they stand changes with every save).
struct State {
    int section = -1;
    std::string events;
    std::string objects;
    bool operator==(const State&) const = default;
};

class KillAtEveryWrite : public ::testing::Test {
protected:
    vz::test::TempDir dir;
    // What the tables hold at each section of the uninterrupted play (section 0: before and after the
    // new game's tables go in).
    std::map<int, std::vector<State>> reference;
    int kills = 0;
    long runs = 0;
    double runSeconds = 0;

    fs::path Script(const std::string& name, const std::string& text) { return dir.Write(name, text); }

    // Resumes the game on `data` and reads what it stands on; checks that it is playable.
    State Resume(const fs::path& data, const std::string& where) {
        const fs::path dump = data.parent_path() / (data.filename().string() + "-resumed.json");
        const auto script = Script("resume.txt", "wait 3\ndump " + dump.string() + "\n");
        const Outcome run = Play(data, {"--scene", "Main"}, script);
        EXPECT_EQ(run.code, 0) << where << ": the game did not start again";
        for (const auto& entry : fs::directory_iterator(data)) {
            EXPECT_EQ(entry.path().filename().string().find(".broken-"), std::string::npos)
                << where << ": " << entry.path();
        }
        std::ifstream in(dump);
        if (!in) {
            ADD_FAILURE() << where << ": no dump";
            return {};
        }
        const json d = json::parse(in);
        const json& position = d["SaveData"];
        const fs::path db = data / "Virizavo.db";
        State state{
            position["LastGameSection"].get<int>(),
            Rows(db, "SELECT eventId, mapId, orderId, eventType, eventCommand, mainText FROM CurrentEvent "
                     "ORDER BY 1, 2, 3, 4, 5, 6;"),
            Rows(db, "SELECT objId, mapId, objType, objNameId, delSection FROM CurrentMapObj ORDER BY 1, 2, "
                     "3, 4, 5;")};
        // Playable: the map of the play position is built, the player stands where it says, and the map
        // shows the objects its rows hold.
        EXPECT_EQ(d["scene"], "Main") << where;
        EXPECT_EQ(d["map"]["id"], position["LastMapId"]) << where;
        EXPECT_EQ(d["player"]["x"], position["LastGridPositionX"]) << where;
        EXPECT_EQ(d["player"]["y"], position["LastGridPositionY"]) << where;
        std::set<int> shown;
        for (const json& o : d["objects"]) {
            shown.insert(o["objId"].get<int>());
        }
        std::set<int> rows;
        const std::string ids =
            Rows(db, "SELECT objId FROM CurrentMapObj WHERE objType IN (0, 1, 3) AND mapId == " +
                         std::to_string(position["LastMapId"].get<int>()) + ";");
        std::istringstream lines(ids);
        for (std::string line; std::getline(lines, line);) {
            rows.insert(std::stoi(line));
        }
        EXPECT_EQ(shown, rows) << where << ": the map's objects";
        return state;
    }

    // Plays `steps` from a copy of `from` without a kill, recording the state after each step; returns
    // the folder after the last one.
    fs::path PlayThrough(const fs::path& from, const std::string& name, const std::vector<std::string>& args,
                         const std::vector<std::string>& steps) {
        std::string text;
        for (size_t i = 0; i < steps.size(); ++i) {
            text += steps[i];
            const fs::path copy = dir / (name + "-step" + std::to_string(i));
            fs::copy(from, copy, fs::copy_options::recursive);
            const Outcome run = Play(copy, args, Script(name + ".txt", text));
            EXPECT_EQ(run.code, 0) << name << " step " << i;
            fs::remove_all(dir / (name + "-after"));
            fs::copy(copy, dir / (name + "-after"), fs::copy_options::recursive);
            const State state = Resume(copy, name + " step " + std::to_string(i));
            auto& known = reference[state.section];
            if (std::find(known.begin(), known.end(), state) == known.end()) {
                known.push_back(state);
            }
        }
        return dir / (name + "-after");
    }

    // Kills the play of `steps` from `from` at every write (or every k-th, over budget) and checks what
    // each kill leaves; `sections` are the sections it may resume at.
    void KillAtEveryWriteOf(const fs::path& from, const std::string& name,
                            const std::vector<std::string>& args, const std::vector<std::string>& steps,
                            const std::set<int>& sections, double budget) {
        std::string text;
        for (const auto& s : steps) {
            text += s;
        }
        const fs::path script = Script("all.txt", text);
        const fs::path counted = dir / "counted";
        fs::remove_all(counted);
        fs::copy(from, counted, fs::copy_options::recursive);
        const auto started = std::chrono::steady_clock::now();
        ASSERT_EQ(Play(counted, args, script, 0, dir / "count").code, 0) << name;
        const double perRun =
            2 * std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::ifstream countIn(dir / "count");
        long writes = 0;
        countIn >> writes;
        ASSERT_GT(writes, 0) << name << ": no write was counted";
        long step = 1;
        if (budget > 0 && perRun * static_cast<double>(writes) > budget) {
            step = static_cast<long>(perRun * static_cast<double>(writes) / budget) + 1;
        }
        std::vector<long> points;
        for (long n = 1; n <= writes; n += step) {
            points.push_back(n);
        }
        if (points.back() != writes) {
            points.push_back(writes);
        }
        std::map<int, int> resumedAt;
        for (const long n : points) {
            const fs::path killed = dir / "killed";
            fs::remove_all(killed);
            fs::copy(from, killed, fs::copy_options::recursive);
            const Outcome run = Play(killed, args, script, n);
            ASSERT_TRUE(run.killed) << name << ": the run was not killed at write " << n << " of " << writes;
            ++kills;
            const std::string where = name + ", killed at write " + std::to_string(n);
            const State state = Resume(killed, where);
            EXPECT_TRUE(sections.contains(state.section))
                << where << ": resumed at section " << state.section;
            const auto& known = reference[state.section];
            EXPECT_NE(std::find(known.begin(), known.end(), state), known.end())
                << where << ": the tables are not section " << state.section << "'s";
            ++resumedAt[state.section];
            if (HasFailure()) {
                return;
            }
        }
        std::cout << name << ": " << writes << " writes, killed at "
                  << (step == 1 ? "every one" : "every " + std::to_string(step) + "th");
        for (const auto& [section, count] : resumedAt) {
            std::cout << "; " << count << " resumed at section " << section;
        }
        std::cout << "\n";
    }
};

TEST_F(KillAtEveryWrite, EveryKillResumesAPlayableGameWhosePositionAndTablesBelongTogether) {
    const char* limit = std::getenv("VZ_KILL_BUDGET_SECONDS");
    const double budget = limit ? std::atof(limit) : 150.0;

    // A data folder that has started once and stands at the title.
    const fs::path title = dir / "title";
    ASSERT_EQ(Play(title, {}, Script("boot.txt", "wait 12\n")).code, 0);
    fs::copy(title, dir / "title-check", fs::copy_options::recursive);
    reference[0].push_back(Resume(dir / "title-check", "the title"));

    playthrough::Script opening{dir.path(), false};
    opening.Wait(1.5).TapThrough(22, PAGE).Wait(2.0);
    playthrough::Script save{dir.path(), false};
    save.Tap(playthrough::MenuButton()).Wait(PANEL).Tap(playthrough::SaveButton()).Wait(PANEL);
    save.Tap(playthrough::SlotButton(0)).Wait(PANEL).Tap(playthrough::OkButton()).Wait(PANEL);
    save.Tap(playthrough::MenuButton()).Wait(PANEL);
    playthrough::Script mika{dir.path(), false};
    mika.Wait(2.5).Walk(-2, 0, 2.0).Walk(0, -1, 2.0).TapThrough(24, PAGE);
    playthrough::Script lift{dir.path(), false};
    lift.Walk(-3, 0, 3.0).Tap(playthrough::FloorButton("1")).Wait(4.0);
    playthrough::Script load{dir.path(), false};
    load.Wait(12).Tap({972, 400}).Wait(1.5).Tap({390, 212}).Wait(4.0);

    const std::vector<std::string> newGame = {"--new-game"};
    const std::vector<std::string> resume = {"--scene", "Main"};
    const std::string started = "wait 0.5\n"; // the new game's tables are in, its opening has begun
    const fs::path opened = PlayThrough(title, "new-game", newGame, {started, opening.Text(), save.Text()});
    const fs::path moved = PlayThrough(opened, "section-and-map-move", resume, {mika.Text(), lift.Text()});
    PlayThrough(moved, "title-load", {}, {load.Text()});
    ASSERT_EQ(reference.size(), 3u) << "the play should stand at sections 0, 1 and 2";
    ASSERT_EQ(reference[0].size(), 2u) << "section 0 before and after the new game";
    if (HasFailure()) {
        return;
    }

    KillAtEveryWriteOf(title, "new game, opening, save", newGame, {opening.Text(), save.Text()}, {0, 1},
                       budget / 3);
    KillAtEveryWriteOf(opened, "section change, map move", resume, {mika.Text(), lift.Text()}, {1, 2},
                       budget / 3);
    KillAtEveryWriteOf(moved, "load from the title", {}, {load.Text()}, {1, 2}, budget / 3);
    std::cout << kills << " kills\n";
}

} // namespace
