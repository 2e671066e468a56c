/*
 * Offers the next episode of the ordered run up to 13 as a single entry. Start looks it up in the
 * shared episode states and removes the whole object when there is none; otherwise it uncovers the
 * entry, shows the number and lets the button start that episode's section.
 */
#include "title/DLCItemAlpha.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "state/DataManager.h"
#include "title/EpisodeSections.h"
#include "title/StartManager.h"

#include <string>

namespace {
constexpr int LAST_IN_ORDER = 13;
}

int DLCItemAlpha::NextEpisode(const std::array<int, 50>& states) {
    // Nothing is offered until episode 1 is in state 2, nor once the last one is, even if a gap
    // remains between them.
    if (states[1] != 2 || states[LAST_IN_ORDER] == 2) {
        return 0;
    }
    // With 1 to 4 in state 2 and 5 in state 0 or 1, the result is 5. The check above guarantees a
    // hit by 13 at the latest.
    for (int n = 1; n <= LAST_IN_ORDER; ++n) {
        if (states[static_cast<size_t>(n)] != 2) {
            return n;
        }
    }
    return 0;
}

void DLCItemAlpha::Start() {
    CurrentEP = NextEpisode(DataManager::LoadDataOnDLC.DLC1);
    if (CurrentEP == 0) {
        gameObject().SetActive(false); // leaves the list's layout at once
        vz::GameObject::Destroy(&gameObject());
        return;
    }
    if (vz::GameObject* cover = LockPanel.Get()) {
        vz::GameObject::Destroy(cover);
    }
    if (vz::Text* label = EPText.Get()) {
        label->SetText("EP" + std::to_string(CurrentEP));
    }
    if (auto* button = gameObject().GetComponent<vz::Button>()) {
        // Connected only after the early return, so CurrentEP is a real episode, 2 to 13, when the
        // button is pressed.
        button->AddListener([this] { TapThisPanel(); });
    }
}

void DLCItemAlpha::TapThisPanel() {
    if (StartManager* title = StartManager::Instance()) {
        title->PushEPSSGame(EpisodeSections::SectionOfEpisode(CurrentEP));
    }
}
