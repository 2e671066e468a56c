/*
 * Measures the screen and publishes its ratio in CurrentState, where text fitters such as
 * FontSizeWithTextCom read it. The first instance to awake becomes the active one, sets the
 * Chinese face and measures at once. Its Update measures again only when the width or height has
 * changed.
 */
#include "shell/NonDestoryManager.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "state/CurrentState.h"
#include "state/LanguageFont.h"

void NonDestoryManager::Awake() {
    if (instance_ && instance_ != this) {
        return; // a later copy of the persistent object, about to go
    }
    instance_ = this;
    LanguageFont::SetChineseFace(fontCH);
    measuredWidth_ = vz::Input::screenWidth();
    measuredHeight_ = vz::Input::screenHeight();
    // What the first scene builds fits itself to the screen it is on.
    AdjustmentSize();
}

void NonDestoryManager::OnDestroy() {
    // A later copy must not clear the pointer when it goes, or the active instance would stop
    // measuring.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void NonDestoryManager::Update() {
    if (instance_ != this) {
        return;
    }
    const int w = vz::Input::screenWidth();
    const int h = vz::Input::screenHeight();
    if (w != measuredWidth_ || h != measuredHeight_) {
        measuredWidth_ = w;
        measuredHeight_ = h;
        AdjustmentSize();
    }
}

float NonDestoryManager::ScreenRatio(int width, int height) {
    if (width <= 0) {
        return 16.0f;
    }
    // A 1920 x 1080 screen gives 9 and a 1600 x 1200 screen gives 12; taller shapes give larger
    // values.
    return static_cast<float>(height) / static_cast<float>(width) * 16.0f;
}

void NonDestoryManager::AdjustmentSize() {
    CurrentState::screenRatio = ScreenRatio(vz::Input::screenWidth(), vz::Input::screenHeight());
}

void NonDestoryManager::FitFontSizeToScreenSize() {
    // This flag makes FontSizeWithTextCom multiply by fontScale, and a fitter that last saw it
    // unset fits again at its next check.
    CurrentState::didAdjustFontSize = true;
    CurrentState::fontScale = 1.0f;
    for (vz::GameObject* o : vz::GameObject::FindGameObjectsWithTag("TextCom")) {
        if (auto* text = o->GetComponent<vz::Text>()) {
            text->fontSize =
                static_cast<int>(std::trunc(CurrentState::fontScale * static_cast<float>(text->fontSize)));
        }
    }
}
