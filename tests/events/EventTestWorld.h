#pragma once
// The map test world with the event engine in it: a curtain, a menu that records its calls, and
// helpers for event rows in the working copy and flow rows in the pristine copy.
#include "db/DbSchema.h"
#include "engine/anim/Animator.h"
#include "events/EventComponents.h"
#include "events/EventManager.h"
#include "events/IGameMenu.h"
#include "map/MapTestWorld.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace eventtest {

class RecordingMenu : public IGameMenu {
public:
    std::vector<std::string> calls;
    void SaveMethod(int slot, bool interlude) override {
        calls.push_back(fmt::format("SaveMethod {} {}", slot, interlude));
    }
    void OpenSelectFloorPanel(int side) override {
        calls.push_back(fmt::format("OpenSelectFloorPanel {}", side));
    }
    void FollowDebugSection(int) override {}
    void FollowDebugMap(int) override {}
};

/// An event row of the working copy: key, map (0 = every map), order, code, command text.
inline std::string EventRow(int key, int mapId, int order, int code, const std::string& command) {
    return fmt::format("INSERT INTO CurrentEvent VALUES (null, {}, {}, {}, {}, '{}', '');", key, mapId, order,
                       code, command);
}

/// An event row of a section's flow in the pristine copy (the Chinese texts marked "CH").
inline std::string FlowRow(int section, int key, int mapId, int order, int code, const std::string& command) {
    return fmt::format("INSERT INTO EventFlow VALUES ({}, {}, {}, {}, {}, '{}', '', 'CH{}', '');", section,
                       key, mapId, order, code, command, command);
}

class EventTestWorld : public maptest::MapTestWorld {
protected:
    void SetUp() override {
        MapTestWorld::SetUp();
        RegisterEventComponents();
        vz::GameObject* curtainObject = vz::GameObject::Create("Curtain");
        curtain = curtainObject->AddComponent<vz::Animator>();
        vz::GameObject* holder = vz::GameObject::Create("EventSystem");
        events = holder->AddComponent<EventManager>(); // takes the map's calls from here on
        events->stagingObj = curtain;
        IGameMenu::SetCurrent(&menu);
        WriteOrigin("");
    }
    void TearDown() override {
        IGameMenu::SetCurrent(nullptr);
        MapTestWorld::TearDown();
    }

    /// The pristine copy in the data folder with these rows.
    void WriteOrigin(const std::string& rows) const {
        const auto file = dir / "data" / "OriginVirizavo.db";
        std::filesystem::remove(file);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        const std::string all = std::string(DbSchema::ORIGIN_TABLES) + rows;
        const int rc = sqlite3_exec(db, all.c_str(), nullptr, nullptr, &error);
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }

    /// Map 109 (7 × 7 floor) with the player on (3, 3), the working copy holding `sql`, the map built.
    void BuildMap(const std::string& sql, const std::vector<std::string>& rows = {}) {
        if (rows.empty()) {
            WriteFloor(109, 7, 7);
        } else {
            WriteMap(109, rows);
        }
        WriteDatabase(sql);
        events->InitializeEventManager();
        map->InitializeMapManager();
        PlacePlayer(3, 3);
    }

    int Elevator() const { return static_cast<int>(events->elevatorState); }
    bool Running() const { return events->state == EventManager::eStatus::Event; }
    /// Rows of `table` in the working copy that match `where`.
    int CountRows(const std::string& table, const std::string& where) const {
        const auto file = (dir / "data" / "Virizavo.db").string();
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_stmt* st = nullptr;
        int n = -1;
        const std::string sql = "SELECT COUNT(*) FROM " + table + " WHERE " + where + ";";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            n = sqlite3_column_int(st, 0);
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return n;
    }

    vz::Animator* curtain = nullptr;
    EventManager* events = nullptr;
    RecordingMenu menu;
};

} // namespace eventtest
