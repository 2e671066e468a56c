/*
 * Adapts text and image widgets to the language and to the shape of the screen. The language
 * components act once, in Awake. The text fitter records the widget's font size and horizontal
 * anchors in Awake, then on enabling and on each update compares the CurrentState values of its
 * last fit with the present ones. Every fit starts from the recorded design, so repeated fits do
 * not add up.
 */
#include "settings/LocalizeTextCom.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/DeviceInfo.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "state/CurrentState.h"
#include "state/LanguageFont.h"

bool LocalizeTextCom::CheckChinese() {
    return vz::DeviceInfo::IsChineseLanguage();
}

// The pair becomes one character; a backslash before any other letter, or at the very end, stays
// as it is.
std::string LocalizeTextCom::WithLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void LocalizeTextCom::Awake() {
    if (!LanguageFont::IsChinese() && !CheckChinese()) {
        return;
    }
    auto* text = gameObject().GetComponent<vz::Text>();
    if (!text) {
        return;
    }
    if (!CHText.empty()) {
        text->SetText(WithLineBreaks(CHText));
    }
    // ChangeFont wins when both flags are set, and an empty SPFont leaves the font alone.
    if (ChangeFont) {
        text->font = LanguageFont::ChineseFace();
    } else if (ChangeSPFont && !SPFont.empty()) {
        text->font = SPFont;
    }
    // This is a difference, not a size: -2 turns 28 into 26.
    if (ChangeFontSize != 0) {
        text->fontSize += ChangeFontSize;
    }
}

void LocalizeImage::Awake() {
    if (!LanguageFont::IsChinese() || CHSprite.empty()) {
        return;
    }
    if (auto* image = gameObject().GetComponent<vz::Image>()) {
        image->SetSprite(CHSprite);
    }
}

void FontSizeWithTextCom::Awake() {
    auto* text = gameObject().GetComponent<vz::Text>();
    if (!text) {
        return;
    }
    // Whatever size the text holds now counts as the design, so a size set on the text later is
    // overwritten by the next fit.
    designFontSize_ = text->fontSize;
    if (auto* rect = gameObject().GetComponent<vz::RectTransform>()) {
        designMinX_ = rect->anchorMin().x;
        designMaxX_ = rect->anchorMax().x;
    }
    designRead_ = true;
    Fit();
}

// Up to 9.1 the designed size stands. Above it the size falls from 26 and stops at 20 from ratio
// 12 on: ratio 10.5 gives t = 1.5 and 26 - 3 = 23.
int FontSizeWithTextCom::MonologueFontSize(float screenRatio, int designed) {
    if (screenRatio <= 9.1f) {
        return designed;
    }
    const float t = std::min(screenRatio - 9.0f, 3.0f);
    return static_cast<int>(std::trunc(26.0f - 6.0f * t / 3.0f));
}

void FontSizeWithTextCom::FitIfChanged() {
    // Without designRead_ a fit would work from a design size of 0.
    if (designRead_ &&
        (fittedRatio_ != CurrentState::screenRatio || fittedScale_ != CurrentState::fontScale ||
         fittedAdjusted_ != CurrentState::didAdjustFontSize ||
         fittedTextSize_ != CurrentState::textSizeScale)) {
        Fit();
    }
}

void FontSizeWithTextCom::Fit() {
    auto* text = gameObject().GetComponent<vz::Text>();
    if (!text) {
        return;
    }
    const float r = CurrentState::screenRatio;
    const float t = std::min(r - 9.0f, 3.0f);
    fittedRatio_ = r;
    fittedScale_ = CurrentState::fontScale;
    fittedAdjusted_ = CurrentState::didAdjustFontSize;
    fittedTextSize_ = CurrentState::textSizeScale;
    // The player's text size on top of the fitting to the screen (talk windows only).
    const auto sized = [](int size) {
        return static_cast<int>(std::lround(static_cast<float>(size) * CurrentState::textSizeScale));
    };
    const auto scaled = [](int size) {
        return CurrentState::didAdjustFontSize
                   ? static_cast<int>(std::trunc(CurrentState::fontScale * static_cast<float>(size)))
                   : size;
    };
    if (IsTextWindow) {
        auto* rect = gameObject().GetComponent<vz::RectTransform>();
        if (rect && r > 9.1f) {
            // The box widens by up to 0.07 on each side, so from ratio 12 on its anchors are 0.08
            // and 0.92.
            const float w = t / 3.0f * 0.07f;
            rect->SetAnchors({0.15f - w, rect->anchorMin().y}, {0.85f + w, rect->anchorMax().y});
        } else if (rect) {
            rect->SetAnchors({designMinX_, rect->anchorMin().y}, {designMaxX_, rect->anchorMax().y});
        }
        // The player's scale comes last and is rounded: a design of 28 at ratio 12, without
        // fontScale and with textSizeScale 1.2, gives 27 * 1.2 = 32.4, so 32.
        text->fontSize = sized(scaled(designFontSize_) - (r > 11.0f ? 1 : 0));
    } else if (IsMonologueTextWindow) {
        text->fontSize = sized(r > 9.1f ? scaled(MonologueFontSize(r, designFontSize_)) : designFontSize_);
    } else {
        text->fontSize = scaled(designFontSize_);
    }
}
