/*
 * Runs the kit's init and login with simulated data for development and logs the outcome.
 */
#include "playtime/TestPTK.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "playtime/CommonConfig.h"
#include "playtime/HttpService.h"
#include "playtime/PlayTimeKit.h"

void TestPTK::Start() {
    // Both switches are set before init and login. There is no once-only guard as in SorvelRec, so
    // each Start runs the sequence again.
    CommonConfig& config = CommonConfig::Instance();
    config.useSimulateLoginData = true;
    config.enablePopupTips = false;
    PlayTimeKit::init(TEST_BUNDLE_ID, this);
    PlayTimeKit::login(std::make_shared<SrvLoginListener>(
        [](const LoginResponseData& d) { vz::Log::Info("TestPTK: login, user type {}", d.accountType); },
        [](const std::string&) { vz::Log::Warn("TestPTK: login failed"); }));
}

void TestPTK::onPlayTimeResult(int, const std::string&) {}

void TestPTK::onQuitGameProcess() {
    vz::Application::Quit();
}
