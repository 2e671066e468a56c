/*
 * Remembers the toast's text even when its label is absent.
 */
#include "playtime/ToastView.h"

#include "engine/ui/Text.h"

void ToastView::SetText(const std::string& text) {
    text_ = text;
    if (auto* label = Part<vz::Text>("tv_title")) {
        label->SetText(text);
    }
}
