#pragma once
// A temporary asset folder and data folder with small database fixtures, and a private preference store.
#include "db/DbSchema.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"
#include "state/CurrentState.h"
#include "state/DataManager.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace dbtest {

namespace fs = std::filesystem;

/// Runs `sql` on the file at `path` (created when missing); fails the test on an error.
inline void Sql(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.string().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message << "\n" << sql;
}

/// The first column of the first row of `sql`, as text ("" when there is no row).
inline std::string Scalar(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.string().c_str(), &db);
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

inline int Count(const fs::path& path, const std::string& table, const std::string& where = "1") {
    return std::stoi(Scalar(path, "SELECT COUNT(*) FROM " + table + " WHERE " + where + ";"));
}

/// Fresh folders per test; the play state and records start as in a new process.
class DbTestEnv : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        root = fs::temp_directory_path() /
               ("vz-db-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root);
        assets = root / "assets";
        data = root / "data";
        fs::create_directories(assets);
        fs::create_directories(data);
        vz::Paths::SetAssetDir(assets);
        vz::Paths::SetDataDir(data);
        store = std::make_unique<vz::PreferenceStore>(data / "prefs.json");
        vz::PreferenceStore::SetInstance(store.get());
        CurrentState::Reset();
        DataManager::ResetProcessState();
    }
    void TearDown() override {
        vz::PreferenceStore::SetInstance(nullptr);
        fs::remove_all(root);
    }

    fs::path AssetDb(const char* name) const { return assets / name; }
    fs::path DataDb(const char* name) const { return data / name; }

    /// A working copy in the asset folder: empty current tables, slots 0 to 7, flags 0 to 3.
    void MakeWorkingAsset(const std::string& extra = "") {
        Sql(AssetDb("Virizavo.db"),
            std::string(DbSchema::WORKING_TABLES) + DbSchema::WORKING_INITIAL_ROWS + extra);
    }
    /// A pristine copy in the asset folder with `rows` (INSERT statements).
    void MakeOriginAsset(const std::string& rows = "") {
        Sql(AssetDb("OriginVirizavo.db"), std::string(DbSchema::ORIGIN_TABLES) + rows);
    }

    fs::path root, assets, data;
    std::unique_ptr<vz::PreferenceStore> store;
};

} // namespace dbtest
