// The side-story catalogue: every episode marked open at title start, starting an episode, and the
// panel reopened where the player left it when an episode returns to the title.
#include "title/StartManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "state/CurrentState.h"
#include "state/DataManager.h"
#include "title/EpisodeSections.h"

// Raises only entries that are 0, so an episode that PushEPSSGame has set to 2 keeps that value.
// The data is saved even when no entry changed.
void StartManager::EnableEP() {
    SaveDataOnDLC& record = DataManager::LoadDataOnDLC;
    for (int n = EpisodeSections::FIRST_EPISODE; n <= EpisodeSections::LAST_EPISODE; ++n) {
        if (record.DLC1[static_cast<size_t>(n)] == 0) {
            record.DLC1[static_cast<size_t>(n)] = 1;
        }
    }
    DataManager::SaveCurrentData();
}

// The list number becomes part of the path: 1 gives "Scroll View1/Viewport/Content". A missing
// panel, child or RectTransform gives null, which callers have to check.
vz::RectTransform* StartManager::ListContent(int list) const {
    vz::GameObject* panel = SideStoryPanel.Get();
    vz::GameObject* content =
        panel ? panel->FindChild("Scroll View" + std::to_string(list) + "/Viewport/Content") : nullptr;
    return content ? content->GetComponent<vz::RectTransform>() : nullptr;
}

void StartManager::PushEPSSGame(int section) {
    // Since the status turns to Running further down, a second press during the scene change ends
    // here.
    if (UiStatus != eUiStatus::OpenSideStoryPanel) {
        return;
    }
    const int n = EpisodeSections::EpisodeOfSection(section);
    // n indexes DLC1 after a cast to size_t, where a negative value would turn into a huge index,
    // so the range is checked before any state changes.
    if (n < EpisodeSections::FIRST_EPISODE || n > EpisodeSections::LAST_EPISODE) {
        vz::Log::Error("title: section {} starts no episode", section);
        return;
    }
    CurrentState::IsNewGame = true;
    CurrentState::SS = true;
    CurrentState::SSChapter = n; // reported when the episode returns to the title
    // Both x values are kept for SideStoryPanelOnStart. If a list is missing, its earlier values
    // stay.
    if (auto* first = ListContent(1)) {
        CurrentState::SSPanelX1 = first->localPosition().x;
        CurrentState::SSPanelXX1 = first->anchoredPosition().x;
    }
    if (auto* second = ListContent(2)) {
        CurrentState::SSPanelX2 = second->localPosition().x;
        CurrentState::SSPanelXX2 = second->anchoredPosition().x;
    }
    UiStatus = eUiStatus::Running;
    ButtonSE(1);
    // Saved before the coroutine starts, so the mark is handed to the save before the scene
    // changes.
    DataManager::LoadDataOnDLC.DLC1[static_cast<size_t>(n)] = 2;
    DataManager::SaveCurrentData();
    StartCoroutine(MoveSceneCoroutine(section), "MoveSceneCoroutine");
}

// Start calls this while CurrentState::SS is still set, so the x values restored here are those
// stored when the episode was started.
void StartManager::SideStoryPanelOnStart() {
    if (auto* panel = SideStoryPanel.Get()) {
        panel->SetActive(true);
    }
    if (vz::Animator* animator = MainAnimator()) {
        animator->SetTrigger("SideStoryPanelOnStart");
        animator->SetBool("OpenSideStoryPanel", true);
    }
    UiStatus = eUiStatus::OpenSideStoryPanel;
    if (auto* first = ListContent(1)) {
        first->SetLocalPosition({CurrentState::SSPanelX1, 0});
        first->SetAnchoredPosition({CurrentState::SSPanelXX1, 0});
    }
    if (auto* second = ListContent(2)) {
        second->SetLocalPosition({CurrentState::SSPanelX2, 0});
        second->SetAnchoredPosition({CurrentState::SSPanelXX2, 0});
    }
    StartCoroutine(SideStoryPanelOnStartCoroutine(), "SideStoryPanelOnStartCoroutine");
}

// Sets the stored local x again after each of RETURN_LAYOUT_FRAMES frames, overriding whatever
// moved the lists meanwhile. The anchored x is set only once, by the caller.
vz::Task StartManager::SideStoryPanelOnStartCoroutine() {
    for (int frame = 0; frame < RETURN_LAYOUT_FRAMES; ++frame) {
        co_await vz::NextFrame{};
        if (auto* first = ListContent(1)) {
            first->SetLocalPosition({CurrentState::SSPanelX1, 0});
        }
        if (auto* second = ListContent(2)) {
            second->SetLocalPosition({CurrentState::SSPanelX2, 0});
        }
    }
}
