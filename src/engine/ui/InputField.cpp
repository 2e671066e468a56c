/*
 * Keeps the typed text as UTF-32 characters with a caret index into them, and shows it through a
 * linked Text plus two images, one for the caret and one underlining a composition. Edits from
 * keys, committed text and SetText() change chars_ and end in Changed(), which rebuilds the UTF-8
 * copy, redraws and calls the handlers. Refresh() builds the displayed string and PlaceCaret()
 * measures it. Focus is asked of TextInputFocus, not stored here. The caret must stay between 0
 * and chars_.size(), because Refresh() inserts the composition there.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/render/TextLayout.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace vz {

namespace {
// Unscaled time keeps the caret blinking while game time is paused; without an engine the time is
// a constant 0.
double Now() {
    return Engine::Exists() ? Engine::Current().clock().UnscaledTime() : 0.0;
}
constexpr double BLINK_PERIOD = 1.06;
const std::u32string MASK = U"\u2022";
} // namespace

void InputField::Awake() {
    Selectable::Awake();
    SetText(initialText);
    caret_ = chars_.size();
    // SetText() redraws only on a change, so an empty initial text still needs this call to show
    // the placeholder.
    Refresh();
}

void InputField::OnDisable() {
    if (isFocused()) {
        DeactivateInputField();
    }
}

void InputField::OnDestroy() {
    TextInputFocus::Release(this);
}

bool InputField::isFocused() const {
    return TextInputFocus::Current() == this;
}

// Filters into a separate string, so each character is judged against those accepted before it.
// With a limit of 3, "abcd" becomes "abc".
void InputField::SetText(std::string_view utf8) {
    std::u32string accepted;
    for (char32_t c : DecodeUtf8(utf8)) {
        if (characterLimit > 0 && accepted.size() >= static_cast<size_t>(characterLimit)) {
            break;
        }
        if (AcceptsCharacter(contentType, accepted, accepted.size(), c)) {
            accepted += c;
        }
    }
    // Compared after filtering: input that reduces to the present text calls no handlers, which
    // also stops a handler that sets the same text again from looping.
    if (accepted == chars_) {
        return;
    }
    chars_ = std::move(accepted);
    // The caret keeps its index and moves only when the new text is shorter.
    caret_ = std::min(caret_, chars_.size());
    Changed();
}

void InputField::Insert(const std::u32string& chars) {
    bool any = false;
    for (char32_t c : chars) {
        if (characterLimit > 0 && chars_.size() >= static_cast<size_t>(characterLimit)) {
            break; // the rest of a long paste or commit is dropped, not wrapped around
        }
        if (AcceptsCharacter(contentType, chars_, caret_, c)) {
            chars_.insert(chars_.begin() + static_cast<std::ptrdiff_t>(caret_), c);
            ++caret_;
            any = true;
        }
    }
    if (any) {
        Changed();
    }
}

void InputField::Changed() {
    text_ = EncodeUtf8(chars_);
    blinkStart_ = Now();
    Refresh();
    // Iterates over a copy, so a handler may add or remove handlers. One that calls SetText()
    // re-enters here, and the handlers after it then get the newer text.
    auto handlers = onValueChanged;
    for (auto& fn : handlers) {
        if (fn) {
            fn(text_);
        }
    }
}

void InputField::SetCaretPosition(size_t position) {
    caret_ = std::min(position, chars_.size());
    blinkStart_ = Now();
    Refresh();
}

void InputField::ActivateInputField() {
    // A tap on a field that already has the focus returns here and leaves the caret where it was.
    if (!IsInteractable() || isFocused()) {
        return;
    }
    caret_ = chars_.size();
    blinkStart_ = Now();
    // Must come before Refresh(), since PlaceCaret() shows the caret only for the focused field.
    TextInputFocus::Set(this);
    Refresh();
}

void InputField::DeactivateInputField() {
    if (isFocused()) {
        // Released first, so the redraw in EndEdit() finds the field unfocused and hides the
        // caret.
        TextInputFocus::Release(this);
        EndEdit();
    }
}

void InputField::OnFocusLost() {
    EndEdit();
}

void InputField::EndEdit() {
    // Text still being composed is discarded here, not committed.
    composition_.clear();
    compositionUtf8_.clear();
    Refresh();
    auto handlers = onEndEdit;
    for (auto& fn : handlers) {
        if (fn) {
            fn(text_);
        }
    }
}

void InputField::OnPointerClick(const PointerEventData&) {
    ActivateInputField();
}

void InputField::OnTextInput(const std::string& utf8) {
    composition_.clear();
    compositionUtf8_.clear();
    Insert(DecodeUtf8(utf8));
    // Insert() redraws only if it accepted something; otherwise this call removes the finished
    // composition from the display.
    Refresh();
}

void InputField::OnComposition(const std::string& utf8) {
    // Digits-only fields take no IME text; a composition would only be dropped on commit.
    if (contentType != ContentType::Standard) {
        return;
    }
    // The composition stays outside chars_, so it neither counts towards the limit nor reaches
    // onValueChanged.
    composition_ = DecodeUtf8(utf8);
    compositionUtf8_ = utf8;
    blinkStart_ = Now();
    Refresh();
}

void InputField::OnKey(const std::string& name) {
    if (!composition_.empty()) {
        return; // the IME owns the keys while composing
    }
    if (name == "Backspace" && caret_ > 0) {
        // The caret steps back before the erase: with "abc" and caret 2, index 1 goes, leaving
        // "ac" and caret 1.
        chars_.erase(--caret_, 1);
        Changed();
    } else if (name == "Delete" && caret_ < chars_.size()) {
        chars_.erase(caret_, 1);
        Changed();
    } else if (name == "Left") {
        // The caret is unsigned, so 0 - 1 would wrap and be clamped to the end of the text.
        SetCaretPosition(caret_ > 0 ? caret_ - 1 : 0);
    } else if (name == "Right") {
        SetCaretPosition(caret_ + 1);
    } else if (name == "Home") {
        SetCaretPosition(0);
    } else if (name == "End") {
        SetCaretPosition(chars_.size());
    } else if (name == "Return" || name == "Keypad Enter" || name == "Escape") {
        DeactivateInputField();
    }
}

Rect InputField::InputArea() const {
    const auto* rt = gameObject().GetComponent<RectTransform>();
    return rt ? rt->screenRect() : Rect{};
}

void InputField::Refresh() {
    Text* t = textComponent.Get();
    if (!t) {
        return;
    }
    // A password shows one bullet per character, so caret indices fit the masked string too.
    std::u32string shown =
        contentType == ContentType::Password ? std::u32string(chars_.size(), MASK[0]) : chars_;
    shown.insert(caret_, composition_);
    t->SetText(EncodeUtf8(shown));
    if (Text* p = placeholder.Get()) {
        p->gameObject().SetActive(shown.empty());
    }
    PlaceCaret();
}

void InputField::PlaceCaret() {
    Text* t = textComponent.Get();
    if (!t) {
        return;
    }
    if (!caretImage_ || !caretImage_->IsAlive()) {
        t->richText = false; // typed angle brackets are text, not markup
        t->wrap = false;
        auto make = [&](const char* name) {
            GameObject* o = GameObject::Create(name, &t->gameObject());
            o->AddComponent<RectTransform>();
            auto* image = o->AddComponent<Image>();
            image->raycastTarget = false;
            image->color = caretColor;
            return image;
        };
        caretImage_ = make("Caret");
        compositionLine_ = make("Composition");
        // An index no text reaches, so new images get placed even if the text has not changed.
        caretShownAt_ = static_cast<size_t>(-1);
    }
    const bool focused = isFocused();
    caretImage_->gameObject().SetActive(focused);
    compositionLine_->gameObject().SetActive(focused && !composition_.empty());
    if (!focused) {
        return;
    }
    // The caret is drawn behind the composition: caret 2 with 3 composed characters gives 5.
    const size_t at = caret_ + composition_.size();
    // Update() comes here each frame; measuring is skipped while neither the position nor the
    // shown text has changed.
    if (at == caretShownAt_ && t->text() == shownFor_) {
        return;
    }
    caretShownAt_ = at;
    shownFor_ = t->text();
    const std::u32string shown = DecodeUtf8(shownFor_);
    TextStyle style = t->StyleAt(1);
    style.richText = false;
    const float prefix = PreferredWidth(EncodeUtf8(shown.substr(0, std::min(at, shown.size()))), style);
    const float full = PreferredWidth(shownFor_, style);
    const int a = static_cast<int>(t->alignment);
    const float width = t->rectTransform()->size().x;
    // The column of the alignment (0, 1, 2) shifts the line by none, half or all of the spare
    // width. With width 200, text 80 and 30 before the caret, centred text gives 60 + 30 = 90.
    const float x = (width - full) * static_cast<float>(a % 3) * 0.5f + prefix;
    // The row of the alignment gives 1, 0.5 or 0 for top, middle or bottom; as both anchor and
    // pivot it lines the caret up with the text.
    const float fy = 1.0f - static_cast<float>(a / 3) * 0.5f;
    auto* rt = caretImage_->rectTransform();
    rt->SetAnchors({0, fy}, {0, fy});
    rt->SetPivot({0, fy});
    rt->SetSizeDelta({caretWidth, std::round(static_cast<float>(t->fontSize) * 1.2f)});
    rt->SetAnchoredPosition({std::round(x), 0});

    if (!composition_.empty()) {
        const float start =
            PreferredWidth(EncodeUtf8(shown.substr(0, std::min(caret_, shown.size()))), style);
        const float height = std::round(static_cast<float>(t->fontSize) * 1.2f);
        auto* line = compositionLine_->rectTransform();
        line->SetAnchors({0, fy}, {0, fy});
        line->SetPivot({0, 0});
        line->SetSizeDelta({std::max(1.0f, prefix - start), 2});
        // Starts where the composition starts, 2 units above the caret's lower end: at the top row
        // with height 24, -24 + 2 = -22.
        line->SetAnchoredPosition({std::round(x - (prefix - start)), std::round(-fy * height) + 2});
    }
}

void InputField::Update() {
    Selectable::Update();
    if (caretImage_ && isFocused()) {
        PlaceCaret();
        // Edits and caret moves reset blinkStart_, so the caret is visible for the first 0.53
        // seconds after each.
        const bool on = std::fmod(Now() - blinkStart_, BLINK_PERIOD) < BLINK_PERIOD / 2;
        caretImage_->color = on ? caretColor : Color{caretColor.r, caretColor.g, caretColor.b, 0};
    }
}

} // namespace vz
