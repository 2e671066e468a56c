#pragma once
// A short message that fades in, stays 3.6 s and fades out; toasts stack.
#include <string>

#include "playtime/BaseDialog.h"

class ToastView : public BaseDialog {
public:
    void SetText(const std::string& text);
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};
