/*
 * Fills an alert template with texts, wires its two buttons, and turns a press into the stored
 * callback, if there is one, followed by an animated dismissal. A label or button missing from the
 * template is skipped, and the rest is still set up.
 */
#include "playtime/AlertDialog.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void AlertDialog::Setup(const std::string& title, const std::string& message, const std::string& confirmLabel,
                        const std::string&, std::function<void()> onPositive,
                        std::function<void()> onNegative) {
    title_ = title;
    message_ = message;
    onPositive_ = std::move(onPositive);
    onNegative_ = std::move(onNegative);
    if (auto* t = Part<vz::Text>("Panel/tv_title")) {
        t->SetText(title);
    }
    if (auto* t = Part<vz::Text>("Panel/tv_message")) {
        t->SetText(message);
    }
    if (auto* t = Part<vz::Text>("Panel/Buttons/bt_confirm/Text")) {
        t->SetText(confirmLabel);
    }
    if (vz::GameObject* cancel = Child("Panel/Buttons/bt_cancel")) {
        // The button's visibility follows the stored callback, so onNegative_ has to be assigned
        // before this point.
        cancel->SetActive(static_cast<bool>(onNegative_));
        if (auto* b = cancel->GetComponent<vz::Button>()) {
            b->AddListener([this] { PressCancel(); });
        }
    }
    if (auto* b = Part<vz::Button>("Panel/Buttons/bt_confirm")) {
        b->AddListener([this] { PressConfirm(); });
    }
}

void AlertDialog::PressConfirm() {
    if (onPositive_) {
        onPositive_();
    }
    // The callback runs first, while dismissing_ is not yet set by this press.
    dismiss(true);
}

void AlertDialog::PressCancel() {
    if (onNegative_) {
        onNegative_();
    }
    dismiss(true);
}
