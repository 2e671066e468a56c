/*
 * Starts the play-time kit once per process: endpoint and codeword are set first, then init
 * registers the callback object and login begins. When the kit asks to quit, the same object
 * closes the application.
 */
#include "playtime/SorvelRec.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "playtime/HttpService.h"
#include "playtime/PlayTimeKit.h"
#include "playtime/SharedPreferences.h"
#include "state/ConstUtil.h"

namespace {

// The callback outlives the boot scene that starts the kit.
SorvelRec& Glue() {
    static SorvelRec glue;
    return glue;
}

} // namespace

void SorvelRec::Start() {
    fcm();
}

void SorvelRec::fcm() {
    // Set before the work begins, so later calls return at once even if the login failed.
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    const auto& product = ConstUtil::Game::Product();
    // An endpoint that is already set wins over the product's.
    if (HttpService::Endpoint().empty()) {
        HttpService::SetEndpoint(product.playtimeService);
    }
    // Must precede the kit's start, since changing the codeword drops the cached store.
    if (!product.ptkStoreCodeword.empty()) {
        SharedPreferences::SetCodeword(product.ptkStoreCodeword);
    }
    PlayTimeKit::init(product.bundleId, &Glue());
    PlayTimeKit::login(std::make_shared<SrvLoginListener>(
        [](const LoginResponseData&) {
            // The publisher's rating and notice prompt follows a login.
            vz::Log::Info("SorvelRec: login done; the rating and notice prompt would open here");
        },
        [](const std::string&) { vz::Log::Warn("登陆失败"); }));
}

void SorvelRec::onPlayTimeResult(int, const std::string&) {}

void SorvelRec::onQuitGameProcess() {
    vz::Log::Info("SorvelRec: the play-time kit asks to quit");
    vz::Application::Quit();
}
