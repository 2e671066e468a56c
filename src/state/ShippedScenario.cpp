#include "state/ShippedScenario.h"

#include "db/SqliteDatabase.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "state/ConstUtil.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ShippedScenario {

namespace {

struct ObjNameRow {
    long long id;
    std::string fileName, chrName;
};

// The object names of a working database, read without touching it; nothing when it does not read.
std::optional<std::vector<ObjNameRow>> ShippedObjNames(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return std::nullopt;
    }
    sqlite3_stmt* st = nullptr;
    std::optional<std::vector<ObjNameRow>> rows;
    if (sqlite3_prepare_v2(db, "SELECT objNameId, fileName, chrName FROM ObjName;", -1, &st, nullptr) == SQLITE_OK) {
        rows.emplace();
        const auto text = [st](int i) {
            const unsigned char* t = sqlite3_column_text(st, i);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        while (sqlite3_step(st) == SQLITE_ROW) {
            rows->push_back({sqlite3_column_int64(st, 0), text(1), text(2)});
        }
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return rows;
}

std::optional<std::string> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

bool RefreshIfChanged() {
    const std::filesystem::path shipped = vz::Paths::AssetDir() / ConstUtil::Game::ORIGIN_DB_NAME;
    const std::filesystem::path kept = vz::Paths::DataDir() / ConstUtil::Game::ORIGIN_DB_NAME;
    if (shipped.string().find("://") != std::string::npos) {
        return false; // a downloaded copy is fetched once; there is nothing here to compare with
    }
    const auto shippedBytes = Bytes(shipped);
    const auto keptBytes = Bytes(kept);
    if (!shippedBytes || !keptBytes || *shippedBytes == *keptBytes) {
        return false; // a first start copies it anyway; a missing asset is reported where it is opened
    }
    SqliteDatabase origin(ConstUtil::Game::ORIGIN_DB_NAME, true); // copied beside and renamed
    if (!origin.CanExQuery) {
        return false;
    }
    const std::filesystem::path shippedWorking = vz::Paths::AssetDir() / ConstUtil::Game::DB_NAME;
    std::error_code ec;
    // A working database that does not read is the start-up check's to repair; its fresh copy comes with
    // the new names.
    const std::filesystem::path working = vz::Paths::DataDir() / ConstUtil::Game::DB_NAME;
    if (std::filesystem::exists(working, ec) && ShippedObjNames(working) && std::filesystem::exists(shippedWorking, ec)) {
        try {
            const auto names = ShippedObjNames(shippedWorking);
            if (!names) {
                throw std::runtime_error("the shipped " + shippedWorking.string() + " has no object names");
            }
            SqliteDatabase working(ConstUtil::Game::DB_NAME);
            working.RunTransaction([&names](SqliteDatabase& db) {
                db.ExecuteNonQueryEx("DELETE FROM ObjName;");
                for (const ObjNameRow& n : *names) {
                    db.ExecuteNonQueryEx("INSERT INTO ObjName VALUES (?, ?, ?);",
                                         {static_cast<int>(n.id), n.fileName, n.chrName});
                }
            });
        } catch (const std::exception& e) {
            vz::Log::Error("{}: the object names of the new story could not be installed: {}",
                           ConstUtil::Game::DB_NAME, e.what());
        }
    }
    vz::Log::Info("the shipped story changed: {} and the object names were refreshed; saves are kept",
                  ConstUtil::Game::ORIGIN_DB_NAME);
    return true;
}

} // namespace ShippedScenario
