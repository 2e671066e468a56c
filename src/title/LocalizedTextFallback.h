#pragma once
// The title's fixed texts in Chinese until the settings module's own "LocalizeTextCom" is registered
// (it replaces this one by name): CHText with "\n" pairs as line feeds, the Chinese font, a size change.
#include "engine/scene/Component.h"

#include <string>

class LocalizedTextFallback : public vz::Component {
public:
    std::string CHText;
    bool ChangeFont = false;
    int ChangeFontSize = 0;

    void Awake() override;
    /// CHText with every backslash + "n" pair replaced by a line feed.
    static std::string Unescape(const std::string& text);
};
