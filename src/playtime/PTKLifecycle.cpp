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
        if (event == Event::Paused || event == Event::Resumed) {
            isPause = event == Event::Paused;
        } else {
            isFocus = event == Event::FocusGained;
        }
        vz::Log::Debug("PTKLifecycle: isPause {} isFocus {}", isPause, isFocus);
        // Only the background stops the count (the time away is added on return); a window that merely
        // loses the focus keeps counting, so toggling the focus cannot hold the countdown still.
        switch (event) {
        case Event::Paused:
            PlayTimeKit::onPause();
            break;
        case Event::Resumed:
            PlayTimeKit::onResume();
            break;
        case Event::FocusLost:
            if (isPause) {
                PlayTimeKit::onPause();
            }
            break;
        case Event::FocusGained:
            if (isPause) {
                PlayTimeKit::onResume();
            }
            break;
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
