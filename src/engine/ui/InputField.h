#pragma once
// A one-line text field: a tap focuses it and starts the platform's text input (with IME composition
// shown in place, so names can be typed in Chinese or Japanese), a caret marks the insertion point,
// and the content type and character limit decide what is accepted.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFilter.h"
#include "engine/ui/TextInputFocus.h"

namespace vz {

class Image;

class InputField : public Selectable, public IPointerClickHandler, public ITextInputReceiver {
public:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    const std::string& text() const { return text_; }
    /// Replaces the text (filtered and cut to the limit); handlers hear a change.
    void SetText(std::string_view utf8);

    /// Maximum number of characters; 0 for none.
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    WeakRef<Text> textComponent;
    /// Shown while the field is empty and has no composition.
    WeakRef<Text> placeholder;
    Color caretColor{0.15f, 0.15f, 0.2f, 1};
    float caretWidth = 2;
    std::vector<std::function<void(const std::string&)>> onValueChanged;
    /// Runs when editing ends (Return, or the focus moves away).
    std::vector<std::function<void(const std::string&)>> onEndEdit;

    bool isFocused() const;
    void ActivateInputField();
    void DeactivateInputField();
    const std::string& compositionString() const { return compositionUtf8_; }
    /// Insertion point in characters.
    size_t caretPosition() const { return caret_; }
    void SetCaretPosition(size_t position);

    void OnPointerClick(const PointerEventData& e) override;
    void OnTextInput(const std::string& utf8) override;
    void OnComposition(const std::string& utf8) override;
    void OnKey(const std::string& name) override;
    void OnFocusLost() override;
    Rect InputArea() const override;

    std::string initialText; // as read from scene files

private:
    void Insert(const std::u32string& chars);
    void Changed();
    void Refresh();
    void PlaceCaret();
    void EndEdit();

    std::string text_;
    std::u32string chars_;
    std::u32string composition_;
    std::string compositionUtf8_;
    size_t caret_ = 0;
    Image* caretImage_ = nullptr;
    Image* compositionLine_ = nullptr; // underlines the text being composed
    std::string shownFor_;
    size_t caretShownAt_ = static_cast<size_t>(-1);
    double blinkStart_ = 0;
};

} // namespace vz
