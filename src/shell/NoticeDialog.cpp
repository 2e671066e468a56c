/*
 * Shows queued player notices one after another in a dialog that survives scene changes. Update
 * takes the next notice only when no dialog is alive, and the OK button destroys the dialog, which
 * lets the following one through. The weak reference to the dialog is the only sign that one is
 * open.
 */
#include "shell/NoticeDialog.h"

#include "engine/core/StateDump.h"
#include "engine/platform/Application.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "state/LanguageFont.h"
#include "state/PlayerNotices.h"

namespace {

vz::WeakRef<vz::GameObject> shown;
std::string shownText;

} // namespace

std::string NoticeDialog::Showing() {
    if (shown.Get()) {
        return shownText;
    }
    const auto next = PlayerNotices::Waiting();
    return next ? PlayerNotices::Text(*next, LanguageFont::IsChinese()) : std::string();
}

void NoticeDialog::Update() {
    if (shown.Get() || !PlayerNotices::Waiting()) {
        return;
    }
    // Taken off the queue before the dialog is made, so a missing prefab drops this notice instead
    // of failing again on every update.
    const PlayerNotices::eKind kind = *PlayerNotices::Take();
    vz::GameObject* dialog = vz::Resources::Instantiate(PREFAB);
    if (!dialog) {
        return; // the missing prefab is logged, and so is the problem itself
    }
    // Above every scene until the player has read it.
    dialog->DontDestroyOnLoad();
    shown = vz::WeakRef<vz::GameObject>(dialog);
    // Kept so that Showing reports the text as it was put up, even if the language changes
    // meanwhile.
    shownText = PlayerNotices::Text(kind, LanguageFont::IsChinese());
    if (auto* text = dialog->FindChild("Dialog/NoticeText")) {
        if (auto* label = text->GetComponent<vz::Text>()) {
            label->SetText(shownText);
        }
    }
    if (auto* ok = dialog->FindChild("Dialog/OkButton")) {
        if (auto* button = ok->GetComponent<vz::Button>()) {
            // The kind is copied into the listener because the press comes long after this call;
            // some kinds also quit the game once they are confirmed.
            button->AddListener([dialog, kind] {
                vz::GameObject::Destroy(dialog);
                if (PlayerNotices::EndsTheGame(kind)) {
                    vz::Application::Quit();
                }
            });
        }
    }
}

void NoticeDialog::Register() {
    vz::ComponentRegistry::Register<NoticeDialog>("NoticeDialog");
    vz::StateDump::Register("notice", [] { return nlohmann::ordered_json(Showing()); });
}
