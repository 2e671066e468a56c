#pragma once
// The encyclopedia's pages: a few terms a page from the terms file, turned by its two arrow buttons,
// in the chosen language.
#include "engine/core/Lifetime.h"
#include "engine/scene/Component.h"
#include "title/EncyclopediaTerms.h"

#include <string>
#include <vector>

namespace vz {
class Button;
class GameObject;
class Text;
} // namespace vz

class EncyclopediaPanel : public vz::Component {
public:
    /// The terms file in the asset folder.
    std::string termsFile = "Encyclopedia.jsonl";
    /// Entries with the children "Term" and "Text"; one term each, in order.
    std::vector<vz::WeakRef<vz::GameObject>> entries;
    vz::WeakRef<vz::Text> pageLabel;
    vz::WeakRef<vz::Button> previousButton;
    vz::WeakRef<vz::Button> nextButton;

    void Start() override;
    void ShowPage(int page);
    void TurnPage(int by) { ShowPage(page_ + by); }
    int page() const { return page_; }
    int pageCount() const;

private:
    std::vector<EncyclopediaTerm> terms_;
    int page_ = 0;
};
