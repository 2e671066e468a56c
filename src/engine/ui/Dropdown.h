#pragma once
// A drop-down list: shows the selected option; a tap opens the list of options over everything of
// its canvas, a tap on an option selects it, a tap beside the list closes it.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace vz {

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    std::vector<std::string> options;
    int value() const { return value_; }
    /// Selects an option (clamped to the list); handlers hear a change when `notify`.
    void SetValue(int index, bool notify = true);
    /// Refreshes the caption after `options` changed.
    void RefreshShownValue();

    WeakRef<Text> captionText;
    std::vector<std::function<void(int)>> onValueChanged;

    // How the opened list looks.
    float itemHeight = 44;
    float listMaxHeight = 264;
    std::string listSprite;
    NineSliceBorders listBorder{};
    Color listColor{0.98f, 0.97f, 0.94f, 1};
    Color itemColor{1, 1, 1, 0};
    Color selectedItemColor{0.85f, 0.9f, 1, 1};
    Color itemTextColor{0.15f, 0.15f, 0.2f, 1};

    bool IsExpanded() const { return static_cast<bool>(list_); }
    void Show();
    void Hide();
    /// The opened list's object (null when closed); its items are "Content/Item 0", "Content/Item 1", …
    GameObject* listObject() const { return list_.Get(); }

    void OnPointerClick(const PointerEventData& e) override;

    int initialValue = 0; // as read from scene files

private:
    int value_ = 0;
    WeakRef<GameObject> list_;
    WeakRef<GameObject> blocker_;
};

} // namespace vz
