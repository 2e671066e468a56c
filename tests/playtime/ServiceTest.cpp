/*
 * Tests the service's registration, login, logging and cross-origin rules with real configuration,
 * keys and stores, once for each kind of database. Requests are JSON wrapped in Base64. They go
 * straight to the handler, through the routes, or over TLS to a running server, and the answers
 * are unwrapped the same way. The handler sees later changes to the fixture's configuration and
 * clock, so tests alter those in place instead of building a new handler. The last test stands
 * apart: it builds a data folder in an older layout by hand and checks how it is carried over.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <mutex>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "FcmHandler.h"
#include "ServiceBackends.h"
#include "ServiceRoutes.h"
#include "ServiceServer.h"
#include "TestIds.h"
#include "engine/platform/Base64.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/SelfSignedCertificate.h"
#include "support/TempDir.h"

using ptktest::ADULT_ID;
using ptktest::TEEN_ID;
using namespace ptktest;

namespace {

// Gives the form in which the handler takes a request when no HTTP is involved: compact JSON in
// Base64.
std::string Params(const nlohmann::json& request) {
    return vz::Base64::Encode(request.dump());
}

// Wraps the same value as an HTML form body. Base64 can contain +, / and =, which have a meaning
// of their own in a form and must be percent-encoded.
std::string Form(const nlohmann::json& request) {
    return vz::HttpClient::EncodeForm({{"params", Params(request)}});
}

// Expects a body that is Base64 around JSON and does not look at the status, so a caller whose
// request may fail checks the status first.
nlohmann::json Decode(const FcmOutcome& o) {
    return nlohmann::json::parse(*vz::Base64::Decode(o.body));
}

// Each test gets a fresh folder, key and store for the backend named by the parameter. The handler
// is declared last and so is destroyed before the store, keys and configuration it works with.
class ServiceTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // GTEST_SKIP returns just from the function it stands in, so the macro is expanded in
        // SetUp itself. gtest then leaves out the test body.
        PTK_SKIP_WITHOUT_POSTGRES(GetParam());
        std::string error;
        ASSERT_TRUE(ServiceConfig::Load(dir.path(), config, error)) << error;
        ASSERT_TRUE(ServiceKeys::Load(dir / "service.key", dir.path(), keys, error)) << error;
        // The PostgreSQL server is shared by the whole test program, so its users table is dropped
        // here. The SQLite file starts empty because its folder is new. An empty result means that
        // a failure has been reported already.
        const std::string database = DatabaseFor(GetParam(), (dir / "users.db").string());
        ASSERT_FALSE(database.empty());
        store = UserStore::Open(database, keys, error);
        ASSERT_TRUE(store) << error;
        handler = std::make_unique<FcmHandler>(config, keys, *store, clock);
    }
    // Assigns to the existing object, which the handler goes on using, so the new time holds for
    // the next request. The text has to be a valid instant, as the parse result is dereferenced
    // unchecked.
    void SetClock(const char* iso) { clock = ServiceClock(*IsoInstant::Parse(iso)); }
    nlohmann::json Register(const char* name, const std::string& id) {
        return Decode(handler->Handle(
            Params({{"state", "register"}, {"cardNo", id}, {"realName", name}, {"bundleId", "b"}})));
    }
    nlohmann::json Login(const std::string& token) {
        return Decode(handler->Handle(Params({{"state", "login"}, {"token", token}, {"bundleId", "b"}})));
    }

    vz::test::TempDir dir;
    ServiceConfig config;
    ServiceKeys keys;
    std::unique_ptr<UserStore> store;
    ServiceClock clock{*IsoInstant::Parse("2026-12-25T20:30:00+08:00")};
    std::unique_ptr<FcmHandler> handler;
};

} // namespace

TEST_P(ServiceTest, RegistrationTakesTheAgeFromTheIdNumberAndKnowsReturningPeople) {
    const auto teen = Register("张三", TEEN_ID);
    EXPECT_EQ(teen["isok"], true);
    // Born on 1 June 2012 and seen on 25 December 2026: the birthday has passed that year, so 2026
    // - 2012 = 14.
    EXPECT_EQ(teen["age"], 14);
    EXPECT_EQ(teen["accountType"], 2);
    EXPECT_EQ(teen["restrictType"], 2);
    // 20:30 at +08:00 is 12:30 UTC, which is 1798201800 in Unix seconds. Dividing both sides by
    // ten drops the last digit, so values up to 1798201809 pass as well.
    EXPECT_EQ(teen["saveTimeStamp"].get<int64_t>() / 10, 1798201800 / 10);
    const std::string token = teen["token"];
    EXPECT_EQ(token.size(), 32u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The literal has the same digits as TEEN_ID, so the second registration must find the stored
    // person and not create another.
    EXPECT_EQ(Register("张三", "110105201206011236")["token"], token) << "the same person";

    const auto adult = Register("李四", ADULT_ID);
    EXPECT_EQ(adult["accountType"], 4);
    EXPECT_EQ(adult["restrictType"], 0);
    EXPECT_NE(adult["token"], token);

    // The second row changes just the check digit. The weighted sum of the first 17 digits of
    // TEEN_ID is 138, and 138 mod 11 = 6 calls for a final 6, so a number ending in 5 cannot be
    // valid.
    for (const auto& [name, id] : std::vector<std::pair<const char*, std::string>>{
             {"张", TEEN_ID},
             {"张三", "110105201206011235"},
             {"张三", "110105203006011231"},
             {"张三", std::string(TEEN_ID) + "1"}, // the whole field is the number: no second person
             {"张三", std::string(TEEN_ID) + "X"},
             {"张三", std::string("1") + TEEN_ID}}) {
        const auto refused = Register(name, id);
        EXPECT_EQ(refused["isok"], false) << name << id;
        EXPECT_FALSE(refused["msg"].get<std::string>().empty());
    }

    // Neither name, ID number nor birth date lies in the clear in the data folder's files.
    std::string bytes;
    // Searches the raw bytes of the files while the store is still open, so SQLite's journal is
    // included. "199003074560" is the tail of ADULT_ID and would reveal a number stored without
    // its first six digits.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        bytes += vz::test::ReadText(entry.path());
    }
    for (const char* secret :
         {"张三", "李四", TEEN_ID, ADULT_ID, "199003074560", "2012-06-01", "1990-03-07"}) {
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
    }
    // Masks off the file type and keeps the permission bits. A file that cannot be examined yields
    // 0777, which fails the comparisons below instead of passing unnoticed.
    const auto mode = [](const std::filesystem::path& p) {
        struct stat info {};
        return ::stat(p.c_str(), &info) == 0 ? info.st_mode & 0777 : 0777u;
    };
    EXPECT_EQ(mode(dir.path()), 0700u);
    EXPECT_EQ(mode(dir / "service.key"), 0600u) << "the key is private";
    if (std::string(GetParam()) == "sqlite") {
        EXPECT_EQ(mode(dir / "users.db"), 0600u) << "tokens are bearer credentials";
        EXPECT_EQ(mode(dir / "users.db-wal"), 0600u) << "the journal holds them too";
    }
}

TEST_P(ServiceTest, ConcurrentFirstRegistrationsOfOnePersonFromTwoProcessesGiveOneToken) {
    // A second store on the same database stands for a second service process.
    std::string error;
    // Takes the server's URL directly. DatabaseFor would drop the users table that the fixture's
    // store has already opened.
    const std::string database =
        std::string(GetParam()) == "sqlite" ? (dir / "users.db").string() : SharedPostgres().Url();
    const auto other = UserStore::Open(database, keys, error);
    ASSERT_TRUE(other) << error;
    FcmHandler second(config, keys, *other, clock);
    const std::string params =
        Params({{"state", "register"}, {"cardNo", TEEN_ID}, {"realName", "张三"}, {"bundleId", "b"}});
    std::mutex mutex;
    std::set<std::string> tokens;
    std::vector<std::thread> threads;
    // Sixteen threads with ten registrations apiece make 160 attempts. Odd threads use the second
    // handler and even ones the fixture's, so the first insert is contested both inside one store
    // and between two.
    for (int t = 0; t < 16; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i) {
                const FcmOutcome o = (t % 2 ? second : *handler).Handle(params);
                // The lock is taken after Handle has returned. Holding it during the call would
                // run the registrations one after another and remove the contention under test.
                std::lock_guard lock(mutex);
                tokens.insert(o.status == 200 ? Decode(o)["token"].get<std::string>() : "failed");
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    // A single failed request adds "failed" beside the token and makes the size 2. If every
    // request failed the size would be 1, which is why the next check is needed too.
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_NE(*tokens.begin(), "failed");
    EXPECT_EQ(Login(*tokens.begin())["age"], 14);
}

TEST_P(ServiceTest, LoginRestrictsMinorsByDayAndWindow) {
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before Load reads it. Load fills the same configuration object the handler was built with.
    std::ofstream(dir / "holidays.txt") << "# national day\n2026-10-01\n";
    std::string error;
    ASSERT_TRUE(ServiceConfig::Load(dir.path(), config, error));
    const std::string teen = Register("张三", TEEN_ID)["token"];
    const std::string adult = Register("李四", ADULT_ID)["token"];
    struct Case {
        const char* when;
        // The minor's expected restrictType: 2 on a permitted day while the window is open or
        // still ahead, 1 once it is over or on another day. The adult gets 0 in each of these
        // cases.
        int restriction;
    };
    const std::vector<Case> cases = {
        {"2026-12-25T20:30:00+08:00", 2}, // Friday, inside the window
        {"2026-12-26T09:00:00+08:00", 2}, // Saturday, window ahead
        {"2026-12-27T20:59:59+08:00", 2}, // Sunday, last second
        {"2026-12-27T21:00:00+08:00", 1}, // Sunday, over
        {"2026-12-29T20:30:00+08:00", 1}, // Tuesday
        {"2026-10-01T20:30:00+08:00", 2}, // a listed holiday (Thursday)
    };
    for (const Case& c : cases) {
        SetClock(c.when);
        const auto a = Login(teen);
        EXPECT_EQ(a["isok"], true);
        EXPECT_EQ(a["restrictType"], c.restriction) << c.when;
        // Milliseconds divided by 10000 equal seconds divided by ten, so both sides are in units
        // of ten seconds.
        EXPECT_EQ(a["saveTimeStamp"].get<int64_t>() / 10, IsoInstant::Parse(c.when)->utcMilliseconds / 10000);
        EXPECT_EQ(Login(adult)["restrictType"], 0) << c.when;
    }
    // One token has the right length but belongs to nobody, the other is too short. Both come back
    // as an ordinary answer with isok false.
    EXPECT_EQ(Login("00000000000000000000000000000000")["isok"], false);
    EXPECT_EQ(Login("short")["isok"], false);
}

TEST_P(ServiceTest, ReplacementTextsComeFromTheConfiguration) {
    std::ofstream(dir / "config.json")
        << nlohmann::json{{"messages", {{"denyLoginMessage", "明天再来"}}}}.dump();
    std::string error;
    ASSERT_TRUE(ServiceConfig::Load(dir.path(), config, error)) << error;
    EXPECT_EQ(Register("张三", TEEN_ID)["Message"]["denyLoginMessage"], "明天再来");
}

// Sends good and bad requests through a real TLS server and then searches the log they produced.
// The server's log callback can run on other threads, so the list is used under a mutex, and both
// are declared before the server so that they outlive it.
TEST_P(ServiceTest, BadRequestsGetStatus400OverTlsAndTheLogCarriesNothingPersonal) {
    const auto pair = vz::test::MakeSelfSignedCertificate(dir.path());
    std::vector<std::string> log;
    std::mutex logMutex;
    ServiceRoutes routes(*handler);
    ServiceServer server(routes, [&](const std::string& line) {
        std::lock_guard lock(logMutex);
        log.push_back(line);
    });
    std::string error;
    ASSERT_TRUE(server.Configure(pair.certificate.string(), pair.privateKey.string(), error)) << error;
    const int port = server.Bind("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    std::thread thread([&] { server.Listen(); });
    // Stops the server and joins the thread even when an ASSERT leaves the test early. Waiting for
    // IsRunning first keeps Stop from coming before Listen has started. It is declared after the
    // thread, so it runs before the thread's own destructor, which must not find it joinable.
    struct StopAtEnd {
        ServiceServer& server;
        std::thread& thread;
        ~StopAtEnd() {
            while (!server.IsRunning()) {
                std::this_thread::yield();
            }
            server.Stop();
            thread.join();
        }
    } stopAtEnd{server, thread};

    httplib::SSLClient client("127.0.0.1", port);
    client.set_ca_cert_path(pair.certificate.c_str());
    client.enable_server_certificate_verification(true);
    client.set_connection_timeout(3);
    const std::string form = "application/x-www-form-urlencoded";
    struct Case {
        const char* name;
        std::string body;
        std::string type;
        int status;
    };
    // The first row is the valid request; it is sent again while draining and also causes the "new
    // person" entry looked for in the log. "%25%25" decodes to "%%", which lies outside the Base64
    // alphabet.
    const std::vector<Case> cases = {
        {"register",
         Form({{"state", "register"}, {"cardNo", TEEN_ID}, {"realName", "张三"}, {"bundleId", "b"}}), form,
         200},
        {"not a form", "{}", "application/json", 400},
        {"no params", "other=1", form, 400},
        {"not Base64", "params=%25%25", form, 400},
        {"not JSON", vz::HttpClient::EncodeForm({{"params", vz::Base64::Encode("nope")}}), form, 400},
        {"unknown state", Form({{"state", "drop"}, {"bundleId", "b"}}), form, 400},
        {"wrong types", Form({{"state", "login"}, {"token", 5}, {"bundleId", "b"}}), form, 400},
        {"oversized", "params=" + std::string(17 * 1024, 'A'), form, 400},
    };
    for (const Case& c : cases) {
        const auto res = client.Post("/api/fcm/", c.body, c.type.c_str());
        ASSERT_TRUE(res) << c.name << ": " << httplib::to_string(res.error());
        EXPECT_EQ(res->status, c.status) << c.name;
    }
    // Personal data belongs in the form body, never in the URL (it ends up in logs and histories).
    const std::string login =
        Params({{"state", "login"}, {"token", std::string(32, 'a')}, {"bundleId", "b"}});
    // The value is properly escaped for a URL, so the refusal is not down to broken encoding. The
    // form body is empty.
    const auto inQuery = client.Post(
        ("/api/fcm/?params=" + httplib::detail::encode_query_param(login)).c_str(), "", form.c_str());
    ASSERT_TRUE(inQuery);
    EXPECT_EQ(inQuery->status, 400);
    const auto health = client.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    routes.SetDraining(true); // stopping behind a load balancer: out of rotation, still serving
    const auto draining = client.Get("/healthz");
    ASSERT_TRUE(draining);
    EXPECT_EQ(draining->status, 503);
    const auto servedOn = client.Post("/api/fcm/", cases[0].body, form.c_str());
    ASSERT_TRUE(servedOn);
    EXPECT_EQ(servedOn->status, 200);
    const auto unknown = client.Get("/api/fcm/");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 405);

    // The server is still running here, so the lock is needed for reading too.
    std::lock_guard lock(logMutex);
    ASSERT_FALSE(log.empty());
    bool sawRegistration = false;
    for (const std::string& line : log) {
        // With exceptions turned off, a line that is not JSON yields a discarded value. That is
        // not an object, so the next check reports the line itself.
        const auto entry = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(entry.is_object()) << "one JSON object a line: " << line;
        EXPECT_TRUE(entry.contains("status") && entry.contains("path") && entry.contains("ms")) << line;
        sawRegistration = sawRegistration || entry.value("outcome", "").starts_with("register: new person");
        // "2012" stands for the birth year. `login` was sent in the query string above, so this
        // also checks that a logged path leaves out the query.
        for (const std::string& secret :
             {std::string("张三"), std::string(TEEN_ID), std::string("2012"), login}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(sawRegistration);
}

// A web page reads answers only from its own origin (CORS); every other page gets them opaque.
TEST_P(ServiceTest, OnlyTheConfiguredPageMayReadTheAnswers) {
    ServiceRoutes routes(*handler);
    const std::string page = "http://127.0.0.1:8080";
    // Gives an empty string when the header is absent, which is what a page that may not read the
    // answer gets.
    auto allowHeader = [](const ServiceResponse& r) {
        for (const auto& [name, value] : r.headers) {
            if (name == "Access-Control-Allow-Origin") {
                return value;
            }
        }
        return std::string();
    };
    ServiceRequest post{
        "POST",
        "/api/fcm/",
        "",
        "application/x-www-form-urlencoded",
        Form({{"state", "register"}, {"cardNo", TEEN_ID}, {"realName", "张三"}, {"bundleId", "b"}}),
        {{"origin", page}}};
    EXPECT_EQ(allowHeader(routes.Handle(post)), "") << "no origin is allowed unless configured";
    routes.AllowOrigin(page);
    const ServiceResponse answer = routes.Handle(post);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(allowHeader(answer), page);
    // The first request spelled the header name in lower case and this one does not. HTTP header
    // names ignore case, and the routes have to accept both spellings.
    post.headers = {{"Origin", "https://elsewhere.example"}};
    EXPECT_EQ(allowHeader(routes.Handle(post)), "");
    const ServiceResponse preflight = routes.Handle({"OPTIONS", "/api/fcm/", "", "", "", {{"Origin", page}}});
    EXPECT_EQ(preflight.status, 204);
    EXPECT_EQ(allowHeader(preflight), page);
}

// Uses the backend's name as the suffix of the test name, as in Stores/ServiceTest.X/sqlite,
// instead of a running number.
INSTANTIATE_TEST_SUITE_P(Stores, ServiceTest, ::testing::ValuesIn(BACKENDS),
                         [](const auto& p) { return std::string(p.param); });

// Builds a folder with the key inside config.json, birth dates in plain text and loose
// permissions, then opens it as the service does. Users must keep their tokens while the key, the
// dates and the permissions are brought up to the present rules.
TEST(ServiceDataFolder, AnOlderFolderKeepsItsUsersWhileItsKeyMovesOutAndBirthDatesAreSealed) {
    vz::test::TempDir root;
    const auto data = root / "data";
    const std::string oldKey(64, 'a');
    std::filesystem::create_directories(data);
    std::ofstream(data / "config.json")
        << nlohmann::json{{"hashKey", oldKey}, {"messages", {{"denyLoginMessage", "x"}}}};
    const std::string token = "0123456789abcdef0123456789abcdef";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((data / "users.db").c_str(), &db), SQLITE_OK);
        // The ID hash is computed with the old key. Registering the same person later can find
        // this row only if that very key is still in use after its move.
        const std::string sql =
            "PRAGMA journal_mode=WAL; CREATE TABLE users (token TEXT PRIMARY KEY, id_hash TEXT NOT NULL "
            "UNIQUE,"
            " birth_date TEXT NOT NULL, created INTEGER NOT NULL DEFAULT (strftime('%s','now')));"
            "INSERT INTO users (token, id_hash, birth_date) VALUES ('" +
            token + "', '" + ServiceKeys::FromHex(oldKey)->IdHash(TEEN_ID) + "', '2012-06-01');";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    ::chmod(data.c_str(), 0755);
    ::chmod((data / "users.db").c_str(), 0644);

    ServiceConfig config;
    ServiceKeys keys;
    std::string error;
    // The configuration is loaded first, then the keys, which are given the data folder as well as
    // the key file, and the store last because it needs the keys.
    ASSERT_TRUE(ServiceConfig::Load(data, config, error)) << error;
    const auto keyFile = ServiceKeys::DefaultKeyFile(data);
    EXPECT_EQ(keyFile, root / "data.key") << "beside the data folder, not in it";
    ASSERT_TRUE(ServiceKeys::Load(keyFile, data, keys, error)) << error;
    {
        // This block ends the handler and the store before the files are read below, so the
        // database has been closed by then.
        auto store = UserStore::Open((data / "users.db").string(), keys, error);
        ASSERT_TRUE(store) << error;
        ServiceClock clock(*IsoInstant::Parse("2026-12-25T20:30:00+08:00"));
        FcmHandler handler(config, keys, *store, clock);
        const auto login =
            Decode(handler.Handle(Params({{"state", "login"}, {"token", token}, {"bundleId", "b"}})));
        EXPECT_EQ(login["isok"], true);
        // A login carries just the token, so the age has to come from the stored birth date. It
        // must still be readable after the conversion.
        EXPECT_EQ(login["age"], 14);
        const auto again = Decode(handler.Handle(
            Params({{"state", "register"}, {"cardNo", TEEN_ID}, {"realName", "张三"}, {"bundleId", "b"}})));
        EXPECT_EQ(again["token"], token) << "the same person as before";
    }
    EXPECT_NE(vz::test::ReadText(keyFile).find(oldKey), std::string::npos);
    EXPECT_EQ(vz::test::ReadText(data / "config.json").find(oldKey), std::string::npos);
    // Taking the key out of config.json must leave the other settings in place.
    EXPECT_NE(vz::test::ReadText(data / "config.json").find("denyLoginMessage"), std::string::npos);
    // Reads the raw files and not the table, because SQLite can leave an old value in freed space
    // after a row has been updated.
    std::string bytes;
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        bytes += vz::test::ReadText(entry.path());
    }
    EXPECT_EQ(bytes.find("2012-06-01"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat(data.c_str(), &info), 0);
    // The folder was set to 0755 and the database to 0644 above, so these values show that opening
    // them tightened the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((data / "users.db").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(keyFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}
