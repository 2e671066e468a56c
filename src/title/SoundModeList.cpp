/*
 * Builds the list once in Start: each music number gets an instance of the template under content,
 * with its own name, label and listener. A press reaches the StartManager that exists at that
 * moment, and does nothing if there is none.
 */
#include "title/SoundModeList.h"

#include "audio/MusicTable.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "title/StartManager.h"

#include <fmt/format.h>

std::string SoundModeList::PieceLabel(int i) {
    // Needs i from 1 to COUNT, as the table starts at 0: piece 7 reads entry 6 and its label
    // starts with "07".
    return fmt::format("{:02d}  {}", i, ConstUtil::BGM::BGM_TITLE[static_cast<size_t>(i - 1)]);
}

void SoundModeList::Start() {
    vz::GameObject* parent = content.Get();
    if (parent == nullptr) {
        vz::Log::Error("{}: SoundModeList has no content", gameObject().Path());
        return;
    }
    for (int i = 1; i <= ConstUtil::BGM::COUNT; ++i) {
        vz::GameObject* piece = vz::Resources::Instantiate(pieceButton, parent);
        if (piece == nullptr) {
            return; // logged by the loader
        }
        piece->SetName("Piece" + std::to_string(i));
        if (auto* label = piece->GetComponentInChildren<vz::Text>(true)) {
            label->SetText(PieceLabel(i));
        }
        if (auto* button = piece->GetComponent<vz::Button>()) {
            // The number is captured by value, since the loop variable is gone when the button is
            // pressed.
            button->AddListener([i] {
                if (StartManager* title = StartManager::Instance()) {
                    title->SoundModeButton(i);
                }
            });
        }
    }
}
