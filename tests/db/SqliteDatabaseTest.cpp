/*
 * Runs SqliteDatabase against real files. MakeWorkingAsset puts a database into the asset folder,
 * building an instance copies it to the data folder, and the tests compare what the instance
 * returns with what the files in either folder hold. ExecuteQuery and ExecuteNonQuery leave the
 * connection closed behind them, while the Ex variants run on the connection that a transaction
 * holds open. A second fixture serves the same asset over a local HTTP server to cover the
 * download path.
 */
#include "db/SqliteDatabase.h"
#include "db/DbTestEnv.h"
#include "db/SqliteException.h"
#include "engine/core/Log.h"
#include "engine/platform/Download.h"

#include <httplib.h>

#include <thread>

using namespace dbtest;

namespace {

class SqliteDatabaseTest : public DbTestEnv {};

TEST_F(SqliteDatabaseTest, FirstUseCopiesTheAssetAndLaterUsesKeepTheWorkingFile) {
    MakeWorkingAsset();
    {
        // The block ends this instance before another is built on the same working file.
        SqliteDatabase db("Virizavo.db");
        EXPECT_TRUE(db.CanExQuery);
        EXPECT_EQ(db.pathDB, data / "Virizavo.db");
        db.ExecuteNonQuery("UPDATE GameState SET value1 = ? WHERE id = ?;", {7, 1});
    }
    SqliteDatabase again("Virizavo.db");
    // The second instance found the working file and kept it, so the 7 survives. The asset still
    // holds 0, which shows that writes go to the copy.
    EXPECT_EQ(Scalar(DataDb("Virizavo.db"), "SELECT value1 FROM GameState WHERE id = 1;"), "7");
    EXPECT_EQ(Scalar(AssetDb("Virizavo.db"), "SELECT value1 FROM GameState WHERE id = 1;"), "0");

    // With the second argument true the asset replaces the existing working file, and the saved 7
    // is lost.
    SqliteDatabase update("Virizavo.db", true);
    EXPECT_EQ(Scalar(DataDb("Virizavo.db"), "SELECT value1 FROM GameState WHERE id = 1;"), "0");
}

TEST_F(SqliteDatabaseTest, MissingAssetDisablesTheInstanceWithLogLines) {
    // The capture has to exist before the instance, because the missing asset is logged during
    // construction.
    vz::Log::Capture capture;
    SqliteDatabase db("OriginVirizavo.db");
    EXPECT_FALSE(db.CanExQuery);
    EXPECT_TRUE(capture.Contains({"OriginVirizavo.db", "missing", "asset folder"}));

    // Dropped so that lines from the constructor cannot satisfy the next check.
    capture.Clear();
    // A disabled instance answers a query with an empty optional and ignores a statement without
    // throwing; the log is the one sign of it.
    EXPECT_FALSE(db.ExecuteQuery("SELECT 1;").has_value());
    EXPECT_NO_THROW(db.ExecuteNonQuery("DELETE FROM EventFlow WHERE 1;"));
    EXPECT_TRUE(capture.Contains({"ERROR: Can't execute the query, verify DB origin file"}));
    // SQLite can create a file when it opens a missing path. One left behind here would pass for a
    // working file on the next start and be kept.
    EXPECT_FALSE(fs::exists(DataDb("OriginVirizavo.db")));
}

TEST_F(SqliteDatabaseTest, QueryResultsFollowTheStorageClasses) {
    // One column per SQLite storage class; `n` has no declared type and holds NULL.
    MakeWorkingAsset("CREATE TABLE Mixed (i INTEGER, f REAL, t TEXT, b BLOB, n);"
                     "INSERT INTO Mixed VALUES (42, 1.5, 'ミカ', x'00ff', NULL);");
    SqliteDatabase db("Virizavo.db");
    auto table = db.ExecuteQuery("SELECT * FROM Mixed;");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->Rows.size(), 1u);
    const DataRow& r = (*table)[0];
    // std::get throws when the variant holds another type, so these lines check the chosen type as
    // well as the value.
    EXPECT_EQ(std::get<int>(r["i"]), 42);
    EXPECT_DOUBLE_EQ(std::get<double>(r["f"]), 1.5);
    EXPECT_EQ(std::get<std::string>(r["t"]), "ミカ");
    EXPECT_EQ(std::get<DbBlob>(r["b"]), (DbBlob{0x00, 0xff}));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(r["n"]));
    // A name that is not among the columns reads like NULL instead of throwing, so a misspelt
    // column name goes unnoticed by the caller.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(r["absent"]));
    EXPECT_EQ(r.GetString("n"), "");
}

TEST_F(SqliteDatabaseTest, EmptyResultKeepsColumnsAndRepeatedNamesKeepTheLaterValue) {
    // Both rows carry objNameId 5, which is what the join further down matches on.
    MakeWorkingAsset("INSERT INTO ObjName VALUES (5, 'Prefabs/Lamp', 'Lamp');"
                     "INSERT INTO CurrentMapObj VALUES (9, 1003, 109, 1, 2, 1, 5, 0, 0, 0, 0, 99);");
    SqliteDatabase db("Virizavo.db");
    auto empty = db.ExecuteQuery("SELECT * FROM SaveSlot WHERE id == ?;", {99});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Rows.empty());
    // The names come from the statement and not from a row, so all 14 are there although nothing
    // matched.
    EXPECT_EQ(empty->Columns.size(), 14u);
    EXPECT_EQ(empty->Columns.front(), "id");

    // Both tables have objNameId; change the second so the two differ.
    auto joined = db.ExecuteQuery("SELECT a.objNameId, b.objNameId + 100 AS objNameId FROM CurrentMapObj a "
                                  "LEFT OUTER JOIN ObjName b ON a.objNameId = b.objNameId;");
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->Columns.size(), 2u);
    // Both columns stay in the list, but a lookup by name finds the later one: 5 + 100 = 105, not
    // 5.
    EXPECT_EQ((*joined)[0].GetInt("objNameId"), 105);
}

TEST_F(SqliteDatabaseTest, AddRowNeedsOneValuePerColumn) {
    DataTable table;
    table.Columns = {"a", "b"};
    EXPECT_THROW(
        {
            try {
                // One value for two columns. The inner catch compares the text and rethrows,
                // because EXPECT_THROW checks the type alone.
                table.AddRow({1});
            } catch (const std::out_of_range& e) {
                EXPECT_STREQ(e.what(), "The number of values in the row must match the number of column");
                throw;
            }
        },
        std::out_of_range);
    table.AddRow({1, std::string("x")});
    // A count of one also shows that the rejected row was not kept.
    EXPECT_EQ(table.Rows.size(), 1u);
}

TEST_F(SqliteDatabaseTest, ConnectionMessages) {
    MakeWorkingAsset();
    SqliteDatabase db("Virizavo.db");
    db.Open();
    try {
        db.Open();
        FAIL() << "second open must throw";
    } catch (const SqliteException& e) {
        EXPECT_STREQ(e.what(), "There is already an open connection");
    }
    db.Close();
    db.Close(); // harmless
    try {
        // The folder is missing too, so SQLite could not create the file even if it were allowed
        // to.
        db.Open(root / "no" / "such.db");
        FAIL() << "open of a missing path must throw";
    } catch (const SqliteException& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Could not open database file: " + (root / "no" / "such.db").string());
    }
    // A failed open must not leave the flag set, or the next Open would be refused as a second
    // one.
    EXPECT_FALSE(db.IsConnectionOpen);
}

// Each damaged input ends its statement with the layer's exception, a log line naming the file and the
// statement, and an instance that still runs the next statement.
TEST_F(SqliteDatabaseTest, FailedStatementsLeaveTheDatabaseUsable) {
    MakeWorkingAsset();
    SqliteDatabase db("Virizavo.db");
    struct Case {
        std::string sql;
        std::string message;
    };
    // The first and last statements fail while being prepared and carry SQLite's own text; the
    // duplicate key fails when it is run and gets the layer's fixed message.
    const Case cases[] = {
        {"SELECT * FROM Missing;", "no such table: Missing"},
        {"INSERT INTO SaveSlot (id) VALUES (0);", "Could not execute SQL statement."}, // duplicate key
        {"SELEKT 1;", "near \"SELEKT\": syntax error"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, so a line logged for an earlier statement does not count.
        vz::Log::Capture capture;
        try {
            // rfind at position 0 is a starts-with test. "SELEKT" does not match, so it goes
            // through ExecuteNonQuery and both entry points see a failure.
            if (c.sql.rfind("SELECT", 0) == 0) {
                db.ExecuteQuery(c.sql);
            } else {
                db.ExecuteNonQuery(c.sql);
            }
            ADD_FAILURE() << c.sql << " must fail";
        } catch (const SqliteException& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.sql;
        }
        EXPECT_TRUE(capture.Contains({"Virizavo.db", c.sql})) << c.sql;
        EXPECT_FALSE(db.IsConnectionOpen);
        auto ok = db.ExecuteQuery("SELECT COUNT(*) FROM SaveSlot;");
        ASSERT_TRUE(ok);
        // Still 8 slots, so the rejected insert added nothing. Without an alias the column is
        // named after its expression.
        EXPECT_EQ((*ok)[0].GetInt("COUNT(*)"), 8);
    }
}

TEST_F(SqliteDatabaseTest, FileThatIsNotADatabaseFailsEveryStatementWithALogLine) {
    std::ofstream(AssetDb("Virizavo.db")) << "this is not a database, just some text that is long enough";
    // Building the instance succeeds: SQLite does not read the file header until a statement needs
    // it, so the damage shows at the first query.
    SqliteDatabase db("Virizavo.db");
    vz::Log::Capture capture;
    EXPECT_THROW(db.ExecuteQuery("SELECT * FROM SaveSlot;"), SqliteException);
    EXPECT_TRUE(capture.Contains({"Virizavo.db", "SELECT * FROM SaveSlot;", "not a database"}));
    EXPECT_FALSE(db.IsConnectionOpen);
}

TEST_F(SqliteDatabaseTest, TransactionsCommitWholeOrRollBackWhole) {
    MakeWorkingAsset();
    SqliteDatabase db("Virizavo.db");
    // Rows 0 and 1 become 1 and 5 and the others stay 0, hence the sum of 6 below.
    db.RunTransaction([](SqliteDatabase& tx) {
        tx.ExecuteNonQueryEx("UPDATE GameState SET value1 = ? WHERE id = ?;", {1, 0});
        tx.ExecuteNonQueryEx("UPDATE GameState SET value1 = ? WHERE id = ?;", {5, 1});
    });
    EXPECT_FALSE(db.IsConnectionOpen);
    EXPECT_EQ(Scalar(DataDb("Virizavo.db"), "SELECT SUM(value1) FROM GameState;"), "6");

    // The first update alone would raise the sum to 14. The failing insert takes it back, and the
    // exception still reaches the caller after the rollback.
    EXPECT_THROW(db.RunTransaction([](SqliteDatabase& tx) {
        tx.ExecuteNonQueryEx("UPDATE GameState SET value1 = ? WHERE id = ?;", {9, 0});
        tx.ExecuteNonQueryEx("INSERT INTO GameState VALUES (?, ?);", {0, 0}); // duplicate key
    }),
                 SqliteException);
    EXPECT_FALSE(db.IsConnectionOpen);
    EXPECT_EQ(Scalar(DataDb("Virizavo.db"), "SELECT SUM(value1) FROM GameState;"), "6");

    // The manual calling order (open, statements, close) works too, and a failure inside it leaves nothing
    // open.
    db.transactionStart();
    // Would bring the sum to 0 if it were committed; the rollback restores 6.
    db.ExecuteNonQueryEx("UPDATE GameState SET value1 = 0 WHERE 1;");
    db.transactionRollBack();
    EXPECT_EQ(Scalar(DataDb("Virizavo.db"), "SELECT SUM(value1) FROM GameState;"), "6");
}

TEST_F(SqliteDatabaseTest, TextsAreStoredAsGivenWhateverTheirQuotes) {
    MakeWorkingAsset();
    SqliteDatabase db("Virizavo.db");
    // The caption holds both kinds of quotes and a whole statement. Bound to a placeholder it
    // stays plain data, so the table survives and the text comes back byte for byte.
    const std::string caption = "第1章 \"灯台\"'; DROP TABLE SaveSlot; --";
    db.ExecuteNonQuery("UPDATE SaveSlot SET titleText = ? WHERE id = ?;", {caption, 3});
    auto t = db.ExecuteQuery("SELECT titleText FROM SaveSlot WHERE id == ?;", {3});
    ASSERT_TRUE(t);
    EXPECT_EQ((*t)[0].GetString("titleText"), caption);
}

TEST_F(SqliteDatabaseTest, ScriptRunsEveryNonEmptyPiece) {
    MakeWorkingAsset();
    SqliteDatabase db("Virizavo.db");
    // Splitting at the semicolons gives two updates and two pieces of mere whitespace, which have
    // to be skipped. The sum is 2 + 3 = 5.
    db.ExecuteScript("UPDATE GameState SET value1 = 2 WHERE id = 0;\n ; \nUPDATE GameState SET value1 = 3 "
                     "WHERE id = 1;\n");
    EXPECT_EQ(Scalar(DataDb("Virizavo.db"), "SELECT SUM(value1) FROM GameState;"), "5");
}

// The asset folder inside a package is only reachable as a URL.
class SqliteDownloadTest : public DbTestEnv {
protected:
    // The base set-up goes first, since the asset is written into the environment it prepares. The
    // file is read in binary mode so that the served bytes equal the asset's.
    void SetUp() override {
        DbTestEnv::SetUp();
        MakeWorkingAsset();
        std::ifstream in(AssetDb("Virizavo.db"), std::ios::binary);
        body.assign(std::istreambuf_iterator<char>(in), {});
        server.Get("/pkg/Virizavo.db", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/octet-stream");
        });
        // Binding before the thread starts makes the port known here; the system picks a free one.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // Waits until the server accepts requests, so that no test asks too early and the stop in
        // TearDown meets a running server.
        while (!server.is_running()) {
            std::this_thread::yield();
        }
    }
    void TearDown() override {
        // Stopping makes the listening call return, which lets the join finish. Destroying a
        // thread that was not joined would end the whole process.
        server.stop();
        thread.join();
        DbTestEnv::TearDown();
    }
    std::string body;
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

TEST_F(SqliteDownloadTest, DownloadsTheFileOrDisablesTheInstance) {
    vz::Paths::SetAssetDir("http://127.0.0.1:" + std::to_string(port) + "/pkg");
    if (!vz::IsUrl(vz::Paths::AssetDir().string())) {
        GTEST_SKIP() << "Paths::SetAssetDir turns a URL into a file path; needs the platform fix";
    }
    {
        SqliteDatabase db("Virizavo.db");
        EXPECT_TRUE(db.CanExQuery);
        auto t = db.ExecuteQuery("SELECT COUNT(*) FROM SaveSlot;");
        ASSERT_TRUE(t);
        EXPECT_EQ((*t)[0].GetInt("COUNT(*)"), 8);
    }
    // No handler serves this folder, so the server answers 404. The other database name matters:
    // Virizavo.db has a working file by now, which would be kept without any download.
    vz::Paths::SetAssetDir("http://127.0.0.1:" + std::to_string(port) + "/elsewhere");
    SqliteDatabase missing("OriginVirizavo.db");
    EXPECT_FALSE(missing.CanExQuery);
    EXPECT_FALSE(missing.ExecuteQuery("SELECT 1;").has_value());
}

} // namespace
