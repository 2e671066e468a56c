/*
 * Rewrites the text of its own object once, in Awake, if either the game language is "CH" or the
 * device is set to Chinese.
 */
#include "title/LocalizedTextFallback.h"

#include "engine/platform/DeviceInfo.h"
#include "engine/render/FontLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "state/DataManager.h"

std::string LocalizedTextFallback::Unescape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has no partner and is copied as it is.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

void LocalizedTextFallback::Awake() {
    if (DataManager::LoadDataOnDLC.Language != "CH" && !vz::DeviceInfo::IsChineseLanguage()) {
        return;
    }
    auto* text = gameObject().GetComponent<vz::Text>();
    if (text == nullptr) {
        return;
    }
    if (!CHText.empty()) {
        text->SetText(Unescape(CHText));
    }
    if (ChangeFont) {
        text->font = vz::Fonts::SANS_CHINESE;
    }
    // Added to the size set in the scene, so a negative value shrinks the text.
    text->fontSize += ChangeFontSize;
}
