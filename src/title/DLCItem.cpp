/*
 * Decides how an episode's entry appears and wires it up. Start fills the labels and the cover
 * picture, connects the button, then passes the shared episode states to FormFor and removes the
 * entry or adjusts its cover to match. FormFor depends on its arguments alone, so the rules can be
 * checked without a scene.
 */
#include "title/DLCItem.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "state/DataManager.h"
#include "title/EpisodeSections.h"
#include "title/StartManager.h"

#include <algorithm>
#include <string>

// The first matching rule wins, so the order matters. State 2 is open whatever the number or
// group, and a state other than 1 or 2 is removed; everything after that deals with state 1 only.
DLCItem::eForm DLCItem::FormFor(int n, int group, const std::array<int, 50>& states) {
    if (n < EpisodeSections::FIRST_EPISODE || n > EpisodeSections::LAST_EPISODE) {
        return eForm::Removed;
    }
    // The episode number is the array index itself, so the range check has to come first.
    auto state = [&states](int episode) { return states[static_cast<size_t>(episode)]; };
    const int a = state(n);
    if (a == 2) {
        return eForm::Open;
    }
    if (a != 1) {
        return eForm::Removed; // not yet marked open: only before the title's first start
    }
    // These episodes each wait for the one ten below: 16 in state 1 shows only when states[6] is
    // 2. The test must precede the group 0 rule, which would remove them.
    if (n >= 14 && n <= 18) {
        return state(n - 10) == 2 ? eForm::OpenNotStarted : eForm::Removed;
    }
    // In state 1 only episode 1 gets an entry here; the next of the others up to 13 is offered by
    // DLCItemAlpha.
    if (group == 0) {
        return n == 1 ? eForm::OpenNotStarted : eForm::Removed;
    }
    if (n == 30) {
        return eForm::Uncovered;
    }
    if (n == 29) {
        // The end is exclusive, so this covers episodes 1 to 28; index 0 is skipped because no
        // episode uses it.
        const bool allStarted =
            std::all_of(states.begin() + 1, states.begin() + 29, [](int s) { return s == 2; });
        return allStarted ? eForm::OpenNotStarted : eForm::Removed;
    }
    return eForm::OpenNotStarted;
}

void DLCItem::Start() {
    if (vz::Text* label = epLabel.Get()) {
        label->SetText("EP" + std::to_string(EpisodeNo));
    }
    if (vz::Image* cover = coverImage.Get()) {
        cover->SetSprite("Title/Covers/EP" + std::to_string(EpisodeNo));
    }
    if (vz::Text* label = titleLabel.Get()) {
        const bool chinese = DataManager::LoadDataOnDLC.Language == "CH";
        label->SetText(chinese && !titleCH.empty() ? titleCH : title);
    }
    if (auto* button = gameObject().GetComponent<vz::Button>()) {
        // Worked out now and captured by value, so the listener does not depend on this item.
        const int section = EpisodeSections::SectionOfEpisode(EpisodeNo);
        button->AddListener([section] {
            if (StartManager* manager = StartManager::Instance()) {
                manager->PushEPSSGame(section);
            }
        });
    }
    switch (FormFor(EpisodeNo, DLCType, DataManager::LoadDataOnDLC.DLC1)) {
    case eForm::Removed:
        gameObject().SetActive(false); // leaves the list's layout at once
        vz::GameObject::Destroy(&gameObject());
        break;
    case eForm::Open:
    case eForm::Uncovered:
        // Only the cover goes; the objects in ShouldDestroiedObj stay, unlike in the open but not
        // started form.
        if (auto* cover = LockPanel.Get()) {
            vz::GameObject::Destroy(cover);
        }
        break;
    case eForm::OpenNotStarted:
        ApplyOpenNotStarted();
        break;
    }
}

void DLCItem::ApplyOpenNotStarted() {
    for (auto& o : ShouldDestroiedObj) {
        if (vz::GameObject* object = o.Get()) {
            vz::GameObject::Destroy(object);
        }
    }
    vz::GameObject* cover = LockPanel.Get();
    if (cover == nullptr) {
        return;
    }
    if (vz::GameObject* image = cover->FindChild("Image")) {
        vz::GameObject::Destroy(image);
    }
    // The cover itself stays, so it must stop catching presses meant for the entry beneath it.
    if (auto* picture = cover->GetComponent<vz::Image>()) {
        picture->raycastTarget = false;
    }
    if (auto* button = cover->GetComponent<vz::Button>()) {
        button->interactable = false;
    }
}
