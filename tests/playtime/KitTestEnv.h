#pragma once
// The kit on a real engine with its real canvas and dialog templates, a hand-driven clock, and a
// scripted registration service on loopback.
#include <gtest/gtest.h>

#include <httplib.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Base64.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/LocalServer.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "playtime/HttpService.h"
#include "playtime/IPlayTimeCallback.h"
#include "playtime/IsoInstant.h"
#include "playtime/PlayTimeClock.h"
#include "playtime/PlayTimeKit.h"
#include "playtime/PlaytimeComponents.h"
#include "playtime/SharedPreferences.h"
#include "playtime/UserService.h"
#include "support/TempDir.h"

namespace ptktest {

/// Answers every POST /api/fcm/ with the JSON text `answer` (Base64-encoded) and keeps the decoded
/// requests.
class FakeService {
public:
    FakeService() {
        auto server = std::make_unique<httplib::Server>();
        server->Post("/api/fcm/", [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on a server thread, while tests read `requests` from their own. The
            // scripted answer is read when the request arrives, so set it before the call that
            // sends.
            std::lock_guard lock(mutex);
            const auto decoded = vz::Base64::Decode(req.get_param_value("params"));
            // A request that is not Base64 is kept as null and one that is not JSON as a discarded
            // value, without an exception, so Count() includes both.
            requests.push_back(decoded ? nlohmann::json::parse(*decoded, nullptr, false) : nlohmann::json());
            res.status = status;
            res.set_content(rawBody.empty() ? vz::Base64::Encode(answer) : rawBody, "text/plain");
        });
        local = std::make_unique<vz::test::LocalServer>(std::move(server));
    }
    std::string Url() const { return local->Url("/api/fcm/"); }
    size_t Count() {
        std::lock_guard lock(mutex);
        return requests.size();
    }

    std::mutex mutex;
    std::vector<nlohmann::json> requests;
    std::string answer = R"({"isok": true})";
    std::string rawBody; // sent as it is when not empty
    int status = 200;
    // Declared last so that it is destroyed first, before the mutex and strings that the handler
    // uses.
    std::unique_ptr<vz::test::LocalServer> local;
};

struct QuitRecorder : IPlayTimeCallback {
    int quits = 0;
    std::vector<int> results;
    void onPlayTimeResult(int code, const std::string&) override { results.push_back(code); }
    void onQuitGameProcess() override { ++quits; }
};

// Milliseconds since 1970. The text must be a valid instant, since the result is dereferenced
// unchecked.
inline int64_t At(const char* iso) {
    return IsoInstant::Parse(iso)->utcMilliseconds;
}

class KitTest : public ::testing::Test {
protected:
    KitTest() {
        vz::RegisterUiComponents();
        RegisterPlaytimeComponents();
        vz::Resources::SetRoot(VZ_SOURCE_DIR "/assets");
        vz::UiSystem::SetScreenSize(1280, 720);
        SharedPreferences::SetSaveFilePath(dir / "ptk.dat");
        PlayTimeClock::Install([this] { return NowMs(); }, [this] { return ElapsedMs(); });
        vz::DeviceInfo::SetRegionOverride("CN");
        engine.AddStage(vz::Stage::Input, [] { vz::HttpClient::Instance().Poll(); });
        HttpService::SetEndpoint(service.Url());
        PlayTimeKit::ResetForTests();
    }
    ~KitTest() override {
        vz::HttpClient::Instance().CancelAll();
        PlayTimeKit::ResetForTests();
        PlayTimeClock::Reset();
        vz::DeviceInfo::ClearOverrides();
        HttpService::SetEndpoint("");
        SharedPreferences::SetSaveFilePath({});
        vz::Resources::SetRoot("assets");
    }

    /// The elapsed clock: the engine's real time plus time spent away (`extraMs`).
    int64_t ElapsedMs() {
        return extraMs + static_cast<int64_t>(engine.clock().UnscaledTime() * 1000.0 + 0.5);
    }
    int64_t NowMs() { return startMs + ElapsedMs(); }
    /// Sets the wall clock to that instant, as a player changing the device's clock would; the elapsed
    /// clock goes on.
    void SetClock(const char* iso) { startMs = At(iso) - ElapsedMs(); }
    /// Runs frames of `dt` for `seconds`, letting service answers arrive.
    void Run(double seconds, double dt = 0.1) {
        const int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) {
            Settle();
            engine.Step(dt);
        }
    }
    /// Waits (bounded) until every request has been answered, then runs one frame to deliver it.
    void Settle() {
        auto& client = vz::HttpClient::Instance();
        const double deadline = vz::WallClock::Seconds() + 5;
        while (client.PendingCount() > 0 && vz::WallClock::Seconds() < deadline) {
            client.WaitForActivity(20);
            client.Poll();
        }
    }
    void StoreUser(const std::string& token, int type, int age) {
        UserData user;
        user.token = token;
        user.accountType = type;
        user.age = age;
        UserService::saveUser(user);
        UserService::setCurrentToken(token);
    }

    std::shared_ptr<ISrvLoginListener> Listener() {
        return std::make_shared<SrvLoginListener>(
            [this](const LoginResponseData& d) {
                ++answers;
                last = d;
            },
            [this](const std::string&) { ++failures; });
    }
    // The frame at the end moves the test clock on by 0.1 s, which later time sums have to allow
    // for.
    void Start() {
        PlayTimeKit::init("com.example.virizavo", &quit);
        PlayTimeKit::login(Listener());
        Settle();
        engine.Step(0.1);
    }

    vz::Engine engine;
    vz::test::TempDir dir;
    FakeService service;
    QuitRecorder quit;
    int64_t startMs = At("2026-12-25T20:30:00+08:00");
    // Time that passes without frames, as when the app is in the background.
    int64_t extraMs = 0;
    int answers = 0;
    int failures = 0;
    LoginResponseData last;
};

} // namespace ptktest
