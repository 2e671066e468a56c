#pragma once
// One database file of the data folder, opened and closed around each statement.
#include "db/DataTable.h"
#include "db/DbValue.h"

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class SqliteDatabase {
public:
    /// How long a statement waits for a file another process holds before it fails as busy.
    static constexpr int BUSY_TIMEOUT_MS = 3000;

    /// True when the working file exists (or was prepared) and statements may run.
    bool CanExQuery = true;
    bool IsConnectionOpen = false;
    /// The writable copy: data folder joined with the file name.
    std::filesystem::path pathDB;

    /// Prepares the working copy of `dbName` from the asset folder when it is missing or `isUpdate` is set.
    explicit SqliteDatabase(const std::string& dbName, bool isUpdate = false);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    void Open();
    void Open(const std::filesystem::path& path);
    /// Harmless when nothing is open.
    void Close();

    /// Opens, runs one statement with its parameters bound in order, closes.
    void ExecuteNonQuery(const std::string& sql, const DbParams& params = {});
    /// Opens, collects all rows, closes; nullopt when the working file could not be prepared.
    std::optional<DataTable> ExecuteQuery(const std::string& sql, const DbParams& params = {});
    /// Runs every non-empty piece between ";" through ExecuteNonQuery.
    void ExecuteScript(const std::string& script);
    /// One-shot execution on the open connection (BEGIN, COMMIT, ROLLBACK).
    void ExecuteQueryExec(const std::string& sql);

    /// Opens and begins a transaction; the connection stays open.
    void transactionStart();
    /// One statement inside the open transaction. A failure rolls back, closes and rethrows.
    void ExecuteNonQueryEx(const std::string& sql, const DbParams& params = {});
    /// A query inside the open transaction. A failure rolls back, closes and rethrows.
    std::optional<DataTable> ExecuteQueryEx(const std::string& sql, const DbParams& params = {});
    void transactionCommit();
    /// Harmless when no transaction is open (a failed statement has rolled back already).
    void transactionRollBack();

    /// Runs `body(*this)` as one transaction: committed when it returns, rolled back when it throws.
    template <typename Body> void RunTransaction(Body&& body) {
        transactionStart();
        try {
            body(*this);
            transactionCommit();
        } catch (...) {
            AbandonTransaction();
            throw;
        }
    }

    sqlite3_stmt* Prepare(const std::string& sql);
    void Finalize(sqlite3_stmt* statement);

    /// The bare file name, as used in log lines.
    const std::string& FileName() const { return fileName_; }

private:
    void PrepareWorkingFile(bool isUpdate);
    void OpenWorkingFile();
    sqlite3_stmt* CachedStatement(const std::string& sql);
    void Bind(sqlite3_stmt* statement, const std::string& sql, const DbParams& params);
    DataTable CollectRows(sqlite3_stmt* statement, const std::string& sql);
    void FinalizeCache();
    void AbandonTransaction();
    [[noreturn]] void Fail(const std::string& sql, const class SqliteException& e);
    bool RefuseWhenNotPrepared();
    std::string Describe(const std::string& sql) const;

    std::string fileName_;
    sqlite3* _connection = nullptr;
    // Statements reused inside one open connection: a batch prepares each text once.
    std::unordered_map<std::string, sqlite3_stmt*> cache_;
};
