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

/// On a text widget: fits the talk box, the monologue box or any text to the screen ratio. It fits
/// from the widget's designed anchors and size when created, and again when the ratio or the font
/// scale has changed since (a resized window, a text-size setting).
class FontSizeWithTextCom : public vz::Component {
public:
    bool IsTextWindow = false;
    bool IsMonologueTextWindow = false;
    void Awake() override;
    void OnEnable() override { FitIfChanged(); }
    void Update() override { FitIfChanged(); }

    /// The monologue's font size at a screen ratio, before the font scale (26 down to 20).
    static int MonologueFontSize(float screenRatio, int designed);

private:
    void FitIfChanged();
    void Fit();
    bool designRead_ = false;
    float designMinX_ = 0;
    float designMaxX_ = 1;
    int designFontSize_ = 0;
    float fittedRatio_ = -1;
    float fittedScale_ = -1;
    bool fittedAdjusted_ = false;
    float fittedTextSize_ = -1;
};
