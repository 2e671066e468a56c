/*
 * Forwards the game's calls to the core and the countdown service, and creates a lifecycle object
 * that survives scene changes. Setup happens once, in init; pause and resume are ignored until
 * then, while login and setForeign go straight to the core.
 */
#include "playtime/PlayTimeKit.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "playtime/CommonConfig.h"
#include "playtime/CountTimeService.h"
#include "playtime/LimitTipDialog.h"
#include "playtime/PTKLifecycle.h"
#include "playtime/PTKRoot.h"
#include "playtime/PlayTimeCore.h"
#include "playtime/PlayTimePlatform.h"
#include "playtime/SharedPreferences.h"

void PlayTimeKit::init(const std::string& bundleId, IPlayTimeCallback* callback) {
    CommonConfig::bundleId = bundleId;
    // A null callback is only logged and setup goes on; the core tests the pointer before each
    // use.
    if (!callback) {
        vz::Log::Warn("[PlayTimeKit]PlayTimeKit init fail, protectCallBack null");
    }
    // A repeated call has already replaced the bundle id, but its callback is not taken: the core
    // keeps the one from the first call.
    if (isinitialized) {
        return;
    }
    vz::GameObject* lifecycle = vz::GameObject::Create("PTKLifecycle");
    lifecycle->DontDestroyOnLoad();
    lifecycle->AddComponent<PTKLifecycle>();
    PlayTimeCore::Instance().init(callback);
    isinitialized = true;
}

void PlayTimeKit::login(std::shared_ptr<ISrvLoginListener> listener) {
    PlayTimeCore::Instance().login(std::move(listener));
}

const std::optional<UserData>& PlayTimeKit::getCurrentUser() {
    return PlayTimeCore::Instance().currentUser;
}

void PlayTimeKit::setForeign(bool foreign) {
    PlayTimeCore::Instance().setForeign(foreign);
}

void PlayTimeKit::DeleteData() {
    SharedPreferences::DeleteAll();
}

void PlayTimeKit::onResume() {
    if (isinitialized) {
        CountTimeService::onResume();
    }
}

void PlayTimeKit::onPause() {
    if (isinitialized) {
        CountTimeService::onPause();
    }
}

void PlayTimeKit::ResetForTests() {
    CountTimeService::stop();
    // Assigns over the single instance, so references to it stay valid and see default values.
    PlayTimeCore::Instance() = PlayTimeCore{};
    PlayTimePlatform::Reset();
    CommonConfig::Reset();
    LimitTipDialog::forceClose();
    PTKRoot::ByeBye();
    if (vz::GameObject* lifecycle = vz::GameObject::Find("PTKLifecycle")) {
        vz::GameObject::Destroy(lifecycle);
    }
    isinitialized = false;
}
