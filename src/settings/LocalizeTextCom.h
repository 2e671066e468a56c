#pragma once
// Widget components that follow the language once, when their object is created: a text's Chinese
// form and font, an image's Chinese picture, and a text's fit to the screen's shape.
#include <string>

#include "engine/scene/Component.h"

/// On a text widget: in Chinese (chosen, or the device's language) the text becomes `CHText` ("\n"
/// written as backslash + n is a line break) and the font changes as asked.
class LocalizeTextCom : public vz::Component {
public:
    std::string CHText;
    bool ChangeFont = false;
    bool ChangeSPFont = false;
    int ChangeFontSize = 0;
    std::string SPFont;

    /// True when the device's language is Chinese (simplified or traditional).
    static bool CheckChinese();
    /// `CHText` with every backslash + "n" pair made a line feed.
    static std::string WithLineBreaks(const std::string& text);

    void Awake() override;
};

/// On an image widget: in Chinese (chosen) the picture becomes `CHSprite`.
class LocalizeImage : public vz::Component {
public:
    std::string CHSprite;
    void Awake() override;
};

/// On a text widget: fits the talk box, the monologue box or any text to the screen ratio.
class FontSizeWithTextCom : public vz::Component {
public:
    bool IsTextWindow = false;
    bool IsMonologueTextWindow = false;
    void Awake() override;
};
