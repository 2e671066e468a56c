/*
 * Keeps a selected index in step with a caption and builds the option list on demand. Show creates
 * a full-canvas blocker and a scrolling list directly under the root canvas, with one button per
 * option. An item's button goes through SetValue and then Hide, while the blocker's button only
 * hides. The weak references to list and blocker hold the open state.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"

namespace vz {

namespace {
RectTransform* AddRect(GameObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot) {
    auto* rt = o.AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    // With anchors 0 to 1 a zero delta fills the parent; with coinciding anchors the size is zero
    // until the caller or a layout sets it.
    rt->SetSizeDelta({0, 0});
    return rt;
}
} // namespace

void Dropdown::Awake() {
    Selectable::Awake();
    // The empty case is split off because std::clamp needs its upper bound not to be below the
    // lower one. With 5 options an initial value of 9 becomes 4. No handler is called here.
    value_ = options.empty() ? 0 : std::clamp(initialValue, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // The list hangs under the root canvas, not under this object, so it would otherwise stay
    // open, with buttons that still point here.
    Hide();
}
void Dropdown::OnDestroy() {
    Hide();
}

void Dropdown::RefreshShownValue() {
    if (Text* t = captionText.Get()) {
        t->SetText(value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_]
                                                                            : std::string());
    }
}

void Dropdown::SetValue(int index, bool notify) {
    index = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    // Choosing the current option again calls no handler and leaves the caption alone, so changed
    // option texts need RefreshShownValue.
    if (index == value_) {
        return;
    }
    value_ = index;
    RefreshShownValue();
    if (notify) {
        // A copy, since a handler may add others. value_ is read afresh for each call, so if one
        // handler selects something else, the later ones receive the new index.
        auto handlers = onValueChanged;
        for (auto& fn : handlers) {
            if (fn) {
                fn(value_);
            }
        }
    }
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) {
        return;
    }
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::Show() {
    Canvas* canvas = Canvas::RootOf(gameObject());
    auto* self = gameObject().GetComponent<RectTransform>();
    if (IsExpanded() || !canvas || !self || options.empty()) {
        return;
    }
    GameObject& root = canvas->gameObject();
    const Rect at = self->worldRect();

    // Behind the list, over everything else: a tap there closes the list and reaches nothing below.
    GameObject* blocker = GameObject::Create("Blocker", &root);
    AddRect(*blocker, {0, 0}, {1, 1}, {0.5f, 0.5f});
    blocker->AddComponent<Image>()->color = Color::Clear();
    blocker->AddComponent<Button>()->AddListener([this] { Hide(); });
    blocker_ = blocker;

    // Three items of 44 need 140 units, while six would need 272 and are cut to the default
    // maximum of 264. The 8 matches the column's top and bottom padding of 4 each.
    const float height = std::min(listMaxHeight, itemHeight * static_cast<float>(options.size()) + 8);
    // Open downwards unless that leaves the canvas.
    const bool up = at.y - height < 0;
    GameObject* list = GameObject::Create("Dropdown List", &root);
    // The pivot is the edge that touches the control: the list's bottom edge on the control's top
    // when opening up, its top edge on the control's bottom when opening down.
    auto* listRect = AddRect(*list, {0, 0}, {0, 0}, {0, up ? 0.0f : 1.0f});
    listRect->SetSizeDelta({at.width, height});
    listRect->SetAnchoredPosition({at.x, up ? at.y + at.height : at.y});
    auto* panel = list->AddComponent<Image>();
    panel->color = listColor;
    panel->SetSprite(listSprite);
    panel->type = listSprite.empty() ? ImageType::Simple : ImageType::Sliced;
    panel->border = listBorder;
    auto* scroll = list->AddComponent<ScrollRect>();
    scroll->movementType = MovementType::Clamped;

    GameObject* content = GameObject::Create("Content", list);
    // Pinned to the top and stretched to the list's width; the height comes from the fitter below
    // and grows downwards.
    auto* contentRect = AddRect(*content, {0, 1}, {1, 1}, {0.5f, 1});
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->padding = {4, 4, 4, 4};
    column->childControlWidth = column->childControlHeight = true;
    column->childForceExpandWidth = true;
    content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    scroll->content = contentRect;

    const Text* caption = captionText.Get();
    for (size_t i = 0; i < options.size(); ++i) {
        GameObject* item = GameObject::Create("Item " + std::to_string(i), content);
        AddRect(*item, {0, 1}, {0, 1}, {0.5f, 0.5f});
        auto* background = item->AddComponent<Image>();
        background->color = static_cast<int>(i) == value_ ? selectedItemColor : itemColor;
        const int index = static_cast<int>(i);
        item->AddComponent<Button>()->AddListener([this, index] {
            // Hide comes last because it destroys the very item whose button is running this
            // handler.
            SetValue(index);
            Hide();
        });
        item->AddComponent<LayoutElement>()->preferredHeight = itemHeight;

        GameObject* label = GameObject::Create("Label", item);
        auto* labelRect = AddRect(*label, {0, 0}, {1, 1}, {0.5f, 0.5f});
        // Against stretched anchors with a centred pivot, -28 leaves 14 units free on the left and
        // on the right.
        labelRect->SetSizeDelta({-28, 0});
        auto* text = label->AddComponent<Text>();
        text->SetText(options[i]);
        text->alignment = TextAnchor::MiddleLeft;
        text->color = itemTextColor;
        text->wrap = false;
        if (caption) {
            text->font = caption->font;
            text->fontStyle = caption->fontStyle;
            text->fontSize = caption->fontSize;
        }
    }
    list_ = list;
    // Show the chosen option when the list is longer than its panel.
    if (options.size() > 1) {
        // The new rows have no final sizes before a layout pass, and the scroll position depends
        // on the content's height.
        UiSystem::UpdateLayout();
        // 1 is the top and 0 the bottom: with 5 options, index 1 scrolls to 0.75. The size check
        // above also keeps the divisor from being zero.
        scroll->SetVerticalNormalizedPosition(1.0f - static_cast<float>(value_) /
                                                         static_cast<float>(options.size() - 1));
    }
}

void Dropdown::Hide() {
    if (GameObject* l = list_.Get()) {
        GameObject::Destroy(l);
    }
    if (GameObject* b = blocker_.Get()) {
        GameObject::Destroy(b);
    }
    // Cleared at once so that IsExpanded turns false without waiting for the objects to be freed;
    // a repeated Hide then finds nothing to do.
    list_ = WeakRef<GameObject>{};
    blocker_ = WeakRef<GameObject>{};
}

} // namespace vz
