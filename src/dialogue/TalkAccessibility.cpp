// The player's text size and the high-contrast box, applied to the talk window while it is open.
#include "dialogue/TalkManager.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "state/CurrentState.h"

void TalkManager::RefitOpenPage(float fromScale) {
    // The boxes' texts at the new size now (the screen fitter confirms it in its update), then the box
    // grown to the page, all before this frame is drawn.
    if (state == eStatus::Idle || currentPanel.Get() == nullptr) {
        return; // no page open: the fitter sizes the next one
    }
    const float ratio = fromScale > 0 ? CurrentState::textSizeScale / fromScale : 1.0f;
    for (const auto& panel : {bigPanel, normalPanel, smallPanel, monologuePanel, subPanel}) {
        vz::GameObject* o = panel.Get();
        vz::GameObject* textObject = o ? o->FindChild("Text") : nullptr;
        if (auto* t = textObject ? textObject->GetComponent<vz::Text>() : nullptr) {
            t->fontSize = static_cast<int>(std::lround(static_cast<float>(t->fontSize) * ratio));
        }
    }
    FitPanelToPage(bracket1 + currentText + bracket2);
}

void TalkManager::SetHighContrast(bool on) {
    if (on == highContrast_) {
        return;
    }
    highContrast_ = on;
    for (const auto& panel : {bigPanel, normalPanel, smallPanel, monologuePanel, subPanel, namePanel, subNamePanel}) {
        vz::GameObject* o = panel.Get();
        if (o == nullptr) {
            continue;
        }
        if (auto* box = o->GetComponent<vz::Image>()) {
            if (on) {
                designedLooks_[o] = {box->sprite(), box->color};
                box->SetSprite(""); // a plain opaque box
                box->color = vz::Color{0, 0, 0, 1};
            } else if (auto it = designedLooks_.find(o); it != designedLooks_.end()) {
                box->SetSprite(it->second.sprite);
                box->color = it->second.color;
            }
        }
        for (vz::Text* t : o->GetComponentsInChildren<vz::Text>(true)) {
            if (on) {
                textColours_[t->gameObject().Path()] = t->color;
                t->color = vz::Color{1, 1, 1, 1};
            } else if (auto it = textColours_.find(t->gameObject().Path()); it != textColours_.end()) {
                t->color = it->second;
            }
        }
    }
    if (!on) {
        designedLooks_.clear();
        textColours_.clear();
    }
}
