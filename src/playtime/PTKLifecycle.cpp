#include "playtime/PTKLifecycle.h"

#include "engine/core/AppLifecycle.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "playtime/CountTimeService.h"
#include "playtime/PlayTimeKit.h"
#include "playtime/SharedPreferences.h"

void PTKLifecycle::Awake() {
    using vz::AppLifecycle::Event;
    subscription_ = vz::AppLifecycle::Subscribe([this](Event event) {
        const bool leaving = event == Event::FocusLost || event == Event::Paused;
        if (event == Event::Paused || event == Event::Resumed) {
            isPause = event == Event::Paused;
        } else {
            isFocus = event == Event::FocusGained;
        }
        vz::Log::Debug("PTKLifecycle: isPause {} isFocus {}", isPause, isFocus);
        // A desktop window only loses and regains focus; a phone also goes to the background. Either
        // stops the count, and the time away is added on return.
        if (leaving) {
            PlayTimeKit::onPause();
        } else {
            PlayTimeKit::onResume();
        }
        // The store is written whenever the application gains or loses focus.
        if (SharedPreferences::IsLoaded()) {
            SharedPreferences::Save();
        }
    });
}

void PTKLifecycle::OnDestroy() {
    vz::AppLifecycle::Unsubscribe(subscription_);
}

void PTKLifecycle::Update() {
    CountTimeService::Update(vz::Time::unscaledTime());
}
