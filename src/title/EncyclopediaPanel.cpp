/*
 * Loads the terms once in Start, binds both arrows to TurnPage and shows page 0. Each later turn
 * ends in ShowPage, which settles page_, refills the same entry objects in place and then updates
 * the label and the arrows. The number of entries set in the scene is the page size, so page_ and
 * terms_ are enough to find what each entry shows.
 */
#include "title/EncyclopediaPanel.h"

#include "audio/SoundManager.h"
#include "engine/platform/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "state/DataManager.h"

#include <algorithm>

namespace {

void SetChildText(vz::GameObject& entry, const char* child, const std::string& value) {
    vz::GameObject* o = entry.FindChild(child);
    if (auto* text = o ? o->GetComponent<vz::Text>() : nullptr) {
        text->SetText(value);
    }
}

} // namespace

void EncyclopediaPanel::Start() {
    terms_ = EncyclopediaTerms::Load(vz::Paths::AssetDir() / termsFile);
    auto bind = [this](vz::WeakRef<vz::Button>& button, int by) {
        if (vz::Button* b = button.Get()) {
            b->AddListener([this, by] {
                if (auto* sound = SoundManager::Instance()) {
                    sound->ButtonSE(1);
                }
                TurnPage(by);
            });
        }
    };
    bind(previousButton, -1);
    bind(nextButton, 1);
    ShowPage(0);
}

int EncyclopediaPanel::pageCount() const {
    const int perPage = std::max<int>(1, static_cast<int>(entries.size()));
    // Rounds up: 9 terms on 4 entries give (9 + 3) / 4 = 3 pages. Both max calls matter: the inner
    // one prevents a division by zero without entries, the outer one keeps the clamp range in
    // ShowPage valid without terms.
    return std::max(1, (static_cast<int>(terms_.size()) + perPage - 1) / perPage);
}

void EncyclopediaPanel::ShowPage(int page) {
    page_ = std::clamp(page, 0, pageCount() - 1);
    const bool chinese = DataManager::LoadDataOnDLC.Language == "CH";
    const size_t first = static_cast<size_t>(page_) * entries.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        vz::GameObject* entry = entries[i].Get();
        if (entry == nullptr) {
            continue;
        }
        const size_t index = first + i;
        // On the last page the entries past the final term are hidden, and an earlier page shows
        // them again.
        entry->SetActive(index < terms_.size());
        if (index < terms_.size()) {
            const EncyclopediaTerm& t = terms_[index];
            SetChildText(*entry, "Term", chinese ? t.termCH : t.term);
            SetChildText(*entry, "Text", chinese ? t.textCH : t.text);
        }
    }
    if (vz::Text* label = pageLabel.Get()) {
        label->SetText(std::to_string(page_ + 1) + " / " + std::to_string(pageCount()));
    }
    if (vz::Button* b = previousButton.Get()) {
        b->interactable = page_ > 0;
    }
    if (vz::Button* b = nextButton.Get()) {
        b->interactable = page_ + 1 < pageCount();
    }
}
