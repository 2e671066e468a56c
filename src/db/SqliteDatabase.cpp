/*
 * Runs SQL on a working copy of a database file that the constructor puts into the data folder.
 * Outside a transaction, ExecuteNonQuery and ExecuteQuery open the file, run one statement and
 * close it again. Between transactionStart and transactionCommit or transactionRollBack one
 * connection stays open, and the Ex variants run on it with prepared statements kept in cache_. An
 * object has one connection, so the two ways cannot be mixed: opening a second time throws. When
 * the copy could not be made, CanExQuery is false and the statement calls log and return without
 * touching the file.
 */
#include "db/SqliteDatabase.h"

#include "db/SqliteException.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/BrowserStorage.h"
#include "engine/platform/Download.h"
#include "engine/platform/Paths.h"

#include <sqlite3.h>

#include <system_error>

namespace {

constexpr const char* NOT_OPEN = "SQLite database is not open.";
constexpr const char* NOT_EXECUTED = "Could not execute SQL statement.";
constexpr const char* NOT_FINALIZED = "Could not finalize SQL statement.";
constexpr const char* NOT_PREPARED_LOG = "ERROR: Can't execute the query, verify DB origin file";

// Statements in log lines are cut so that a long OR-list stays readable.
std::string Shorten(const std::string& sql) {
    constexpr size_t limit = 200;
    if (sql.size() <= limit) {
        return sql;
    }
    std::string cut(sql, 0, limit);
    cut.append(3, '.');
    return cut;
}

} // namespace

// With isUpdate the asset copy replaces an existing working file together with the data in it.
SqliteDatabase::SqliteDatabase(const std::string& dbName, bool isUpdate) : fileName_(dbName) {
    PrepareWorkingFile(isUpdate);
}

SqliteDatabase::~SqliteDatabase() {
    // Closing with a transaction still open rolls it back.
    Close();
}

void SqliteDatabase::PrepareWorkingFile(bool isUpdate) {
    CanExQuery = true;
    pathDB = vz::Paths::DataDir() / fileName_;
    std::string source = (vz::Paths::AssetDir() / fileName_).string();

    std::error_code ec;
    if (std::filesystem::exists(pathDB, ec) && !isUpdate) {
        return;
    }

    // An asset folder given as a URL cannot be looked at through the file system, so this branch
    // comes before the exists test.
    if (source.find("://") != std::string::npos) {
        vz::DownloadResult result = vz::DownloadToFile(source, pathDB);
        if (!result.ok || !result.error.empty()) {
            CanExQuery = false;
            vz::Log::Error("{}: download of {} failed: {}", fileName_, source, result.error);
        }
        return;
    }

    if (!std::filesystem::exists(source, ec)) {
        CanExQuery = false;
        vz::Log::Error("{}: asset copy {} is missing; copy the database file into the asset folder",
                       fileName_, source);
        return;
    }
    // Copy beside the target, flush and rename, so an interrupted copy never passes for a working file.
    std::string error;
    if (!vz::CopyFileAtomically(source, pathDB, &error)) {
        CanExQuery = false;
        vz::Log::Error("{}: copying {} to {} failed: {}", fileName_, source, pathDB.string(), error);
    }
}

void SqliteDatabase::Open() {
    Open(pathDB);
}

void SqliteDatabase::Open(const std::filesystem::path& path) {
    if (IsConnectionOpen) {
        throw SqliteException("There is already an open connection");
    }
    sqlite3* connection = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error here and not a new, empty database.
    int rc = sqlite3_open_v2(path.string().c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        std::string reason = connection ? sqlite3_errmsg(connection) : "out of memory";
        sqlite3_close_v2(connection);
        vz::Log::Error("{}: {}", path.string(), reason);
        throw SqliteException("Could not open database file: " + path.string(), rc);
    }
    // A file another process is writing is waited for, never taken for a failure at once.
    sqlite3_busy_timeout(connection, BUSY_TIMEOUT_MS);
    // The members change only once opening has succeeded, so after a throw the object still counts
    // as closed.
    _connection = connection;
    IsConnectionOpen = true;
#if defined(__EMSCRIPTEN__)
    // A page's file is durable once copied into the browser's storage, which starts after this frame.
    sqlite3_commit_hook(
        connection,
        [](void*) {
            vz::BrowserStorage::Persist();
            // Zero lets the commit go ahead; any other value would turn it into a rollback.
            return 0;
        },
        nullptr);
#endif
}

// Cached statements belong to the connection and go first: sqlite3_close_v2 would otherwise keep
// it alive until the last of them is finalized. With nothing open, the call has no effect.
void SqliteDatabase::Close() {
    FinalizeCache();
    if (_connection) {
        sqlite3_close_v2(_connection);
        _connection = nullptr;
    }
    IsConnectionOpen = false;
}

bool SqliteDatabase::RefuseWhenNotPrepared() {
    if (CanExQuery) {
        return false;
    }
    vz::Log::Error("{} ({})", NOT_PREPARED_LOG, fileName_);
    return true;
}

void SqliteDatabase::OpenWorkingFile() {
    Open();
    if (!IsConnectionOpen) {
        throw SqliteException(NOT_OPEN);
    }
}

std::string SqliteDatabase::Describe(const std::string& sql) const {
    return fileName_ + ": " + Shorten(sql);
}

// Logs the statement, then throws again with the same text and code. It does not return, which is
// why the query methods have no return after it.
void SqliteDatabase::Fail(const std::string& sql, const SqliteException& e) {
    vz::Log::Error("{}: statement failed: {}", Describe(sql), e.what());
    throw SqliteException(e.what(), e.code());
}

// Compiles the first statement of the text; anything after its semicolon is not run. The caller
// finalizes the result or leaves it to cache_.
sqlite3_stmt* SqliteDatabase::Prepare(const std::string& sql) {
    if (!_connection) {
        throw SqliteException(NOT_OPEN);
    }
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(_connection, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        throw SqliteException(sqlite3_errmsg(_connection), sqlite3_extended_errcode(_connection));
    }
    return statement;
}

void SqliteDatabase::Finalize(sqlite3_stmt* statement) {
    if (sqlite3_finalize(statement) != SQLITE_OK) {
        throw SqliteException(NOT_FINALIZED);
    }
}

void SqliteDatabase::Bind(sqlite3_stmt* statement, const std::string& sql, const DbParams& params) {
    // SQLite would read an unbound parameter as NULL without complaint, so a wrong count is
    // refused before anything runs.
    if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(statement)) {
        throw SqliteException("statement expects " + std::to_string(sqlite3_bind_parameter_count(statement)) +
                              " parameters, " + std::to_string(params.size()) + " given: " + Shorten(sql));
    }
    for (size_t i = 0; i < params.size(); ++i) {
        int index = static_cast<int>(i) + 1;
        const DbValue& v = params[i];
        int rc = SQLITE_OK;
        // The cases follow the order of types in DbValue (null, int, double, text, blob) and must
        // change along with it.
        switch (v.index()) {
        case 0:
            rc = sqlite3_bind_null(statement, index);
            break;
        case 1:
            rc = sqlite3_bind_int(statement, index, std::get<int>(v));
            break;
        case 2:
            rc = sqlite3_bind_double(statement, index, std::get<double>(v));
            break;
        case 3: {
            const auto& s = std::get<std::string>(v);
            // SQLITE_TRANSIENT makes SQLite copy the bytes, so the statement does not depend on
            // how long params lives.
            rc = sqlite3_bind_text(statement, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const auto& b = std::get<DbBlob>(v);
            rc = sqlite3_bind_blob(statement, index, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK) {
            throw SqliteException(sqlite3_errmsg(_connection), sqlite3_extended_errcode(_connection));
        }
    }
}

DataTable SqliteDatabase::CollectRows(sqlite3_stmt* statement, const std::string& sql) {
    DataTable table(Describe(sql));
    int columns = sqlite3_column_count(statement);
    for (int c = 0; c < columns; ++c) {
        table.Columns.emplace_back(sqlite3_column_name(statement, c));
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        // Each value starts as monostate, which is why the NULL case below assigns nothing.
        std::vector<DbValue> values(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            auto& slot = values[static_cast<size_t>(c)];
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                slot = sqlite3_column_int(statement, c);
                break;
            case SQLITE_FLOAT:
                slot = sqlite3_column_double(statement, c);
                break;
            case SQLITE_TEXT: {
                // The text is fetched before its length, because sqlite3_column_text may convert
                // the value and change the byte count. The pointer lasts until the next step at
                // most, hence the copy.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                slot = std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, c)));
                break;
            }
            case SQLITE_BLOB: {
                const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, c));
                slot = DbBlob(bytes, bytes + sqlite3_column_bytes(statement, c));
                break;
            }
            default:
                break; // NULL
            }
        }
        table.AddRow(std::move(values));
    }
    if (rc != SQLITE_DONE) {
        // A step error (a damaged page, a lock) must not pass for the end of the rows.
        throw SqliteException(sqlite3_errmsg(_connection), sqlite3_extended_errcode(_connection));
    }
    return table;
}

void SqliteDatabase::ExecuteNonQuery(const std::string& sql, const DbParams& params) {
    if (RefuseWhenNotPrepared()) {
        return;
    }
    // This stands outside the try block: called during a transaction it throws, and that
    // transaction's connection stays open.
    OpenWorkingFile();
    sqlite3_stmt* statement = nullptr;
    try {
        statement = Prepare(sql);
        Bind(statement, sql, params);
        // Only SQLITE_DONE counts as success, so a statement that returns a row is treated as
        // failed; ExecuteQuery is for those.
        if (sqlite3_step(statement) != SQLITE_DONE) {
            std::string reason = sqlite3_errmsg(_connection);
            vz::Log::Error("{}: {}", Describe(sql), reason);
            throw SqliteException(NOT_EXECUTED, sqlite3_extended_errcode(_connection));
        }
        // The pointer is cleared before Finalize, which may throw after freeing; otherwise the
        // catch block would finalize the same statement twice.
        sqlite3_stmt* done = statement;
        statement = nullptr;
        Finalize(done);
    } catch (const SqliteException& e) {
        sqlite3_finalize(statement);
        Close();
        Fail(sql, e);
    }
    Close();
}

// An empty optional means the working file was not prepared; a query without matches gives a table
// with no rows.
std::optional<DataTable> SqliteDatabase::ExecuteQuery(const std::string& sql, const DbParams& params) {
    if (RefuseWhenNotPrepared()) {
        return std::nullopt;
    }
    OpenWorkingFile();
    sqlite3_stmt* statement = nullptr;
    try {
        statement = Prepare(sql);
        Bind(statement, sql, params);
        DataTable table = CollectRows(statement, sql);
        sqlite3_stmt* done = statement;
        statement = nullptr;
        Finalize(done);
        Close();
        return table;
    } catch (const SqliteException& e) {
        sqlite3_finalize(statement);
        Close();
        Fail(sql, e);
    }
}

// Each piece runs through ExecuteNonQuery on its own connection, so a failure leaves the effects
// of earlier pieces in place. A semicolon inside a quoted text or a trigger body splits too, so
// scripts must do without them.
void SqliteDatabase::ExecuteScript(const std::string& script) {
    size_t start = 0;
    // start may equal the size: for "A; B;" the pieces are "A" and " B", then start is 5, the rest
    // is empty and the loop ends.
    while (start <= script.size()) {
        size_t end = script.find(';', start);
        std::string piece = script.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (piece.find_first_not_of(" \t\r\n") != std::string::npos) {
            ExecuteNonQuery(piece);
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
}

void SqliteDatabase::ExecuteQueryExec(const std::string& sql) {
    if (!_connection) {
        throw SqliteException(NOT_OPEN);
    }
    char* error = nullptr;
    int rc = sqlite3_exec(_connection, sql.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        vz::Log::Error("{}: {}", Describe(sql), error ? error : sqlite3_errmsg(_connection));
        sqlite3_free(error);
        throw SqliteException(NOT_EXECUTED, sqlite3_extended_errcode(_connection));
    }
}

void SqliteDatabase::transactionStart() {
    if (RefuseWhenNotPrepared()) {
        return;
    }
    OpenWorkingFile();
    try {
        // A plain BEGIN takes no lock yet, so a file held by another process shows up at a later
        // statement, after the busy timeout.
        ExecuteQueryExec("BEGIN");
    } catch (...) {
        Close();
        throw;
    }
}

// Keyed by the full SQL text, so inserting 50 rows with one statement compiles it once. cache_
// keeps ownership: callers reset the result and must not finalize it.
sqlite3_stmt* SqliteDatabase::CachedStatement(const std::string& sql) {
    auto it = cache_.find(sql);
    if (it != cache_.end()) {
        // A statement that has run must be reset before new values can be bound; clearing removes
        // the values of the last run.
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        return it->second;
    }
    sqlite3_stmt* statement = Prepare(sql);
    cache_.emplace(sql, statement);
    return statement;
}

// One failed statement ends the whole transaction. Later Ex calls and the commit then find no
// connection and throw, so a partly written change is not saved.
void SqliteDatabase::ExecuteNonQueryEx(const std::string& sql, const DbParams& params) {
    if (RefuseWhenNotPrepared()) {
        return;
    }
    try {
        sqlite3_stmt* statement = CachedStatement(sql);
        Bind(statement, sql, params);
        if (sqlite3_step(statement) != SQLITE_DONE) {
            std::string reason = sqlite3_errmsg(_connection);
            const int code = sqlite3_extended_errcode(_connection);
            sqlite3_reset(statement);
            vz::Log::Error("{}: {}", Describe(sql), reason);
            throw SqliteException(NOT_EXECUTED, code);
        }
        sqlite3_reset(statement);
    } catch (const SqliteException& e) {
        AbandonTransaction();
        Fail(sql, e);
    }
}

std::optional<DataTable> SqliteDatabase::ExecuteQueryEx(const std::string& sql, const DbParams& params) {
    if (RefuseWhenNotPrepared()) {
        return std::nullopt;
    }
    try {
        sqlite3_stmt* statement = CachedStatement(sql);
        Bind(statement, sql, params);
        DataTable table = CollectRows(statement, sql);
        sqlite3_reset(statement);
        return table;
    } catch (const SqliteException& e) {
        AbandonTransaction();
        Fail(sql, e);
    }
}

void SqliteDatabase::transactionCommit() {
    if (RefuseWhenNotPrepared()) {
        return;
    }
    try {
        FinalizeCache(); // pending statements would keep the commit from releasing the file
        ExecuteQueryExec("COMMIT");
    } catch (...) {
        // A refused commit, for example on a busy file, can leave the transaction open, so it is
        // rolled back here before the exception goes on.
        AbandonTransaction();
        throw;
    }
    Close();
}

// Does nothing without a connection, so a caller may roll back after a failed Ex call that has
// already closed it.
void SqliteDatabase::transactionRollBack() {
    if (!_connection) {
        return;
    }
    try {
        FinalizeCache();
        ExecuteQueryExec("ROLLBACK");
    } catch (...) {
        Close();
        throw;
    }
    Close();
}

void SqliteDatabase::AbandonTransaction() {
    if (!_connection) {
        return;
    }
    FinalizeCache();
    // SQLite rolls back by itself on some errors, such as a full disk; autocommit is then on again
    // and another ROLLBACK would fail.
    if (!sqlite3_get_autocommit(_connection)) {
        sqlite3_exec(_connection, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Close();
}

// Pointers handed out by CachedStatement are invalid after this.
void SqliteDatabase::FinalizeCache() {
    for (auto& entry : cache_) {
        sqlite3_finalize(entry.second);
    }
    cache_.clear();
}
