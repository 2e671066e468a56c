#pragma once
// A two-button alert in the alert layer.
#include <functional>
#include <string>

#include "playtime/BaseDialog.h"

class AlertDialog : public BaseDialog {
public:
    /// The cancel button shows only with a negative action; its label stays the template's.
    void Setup(const std::string& title, const std::string& message, const std::string& confirmLabel,
               const std::string& cancelLabel, std::function<void()> onPositive,
               std::function<void()> onNegative);
    void PressConfirm();
    void PressCancel();

    const std::string& Title() const { return title_; }
    const std::string& Message() const { return message_; }

private:
    std::string title_;
    std::string message_;
    std::function<void()> onPositive_;
    std::function<void()> onNegative_;
};
