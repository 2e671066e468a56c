#pragma once
// The screen fitter of the persistent object: measures the screen for layout code, fits text sizes,
// and names the face Chinese texts use. It measures again whenever the window changes size.
#include <string>

#include "engine/scene/Component.h"

class NonDestoryManager : public vz::Component {
public:
    /// The face of Chinese texts (simplified-Chinese glyph forms).
    std::string fontCH;

    static NonDestoryManager* Instance() { return instance_; }

    /// CurrentState.screenRatio := screen height ÷ width × 16.
    static void AdjustmentSize();
    /// Scales the font size of every active text tagged "TextCom" by CurrentState.fontScale.
    static void FitFontSizeToScreenSize();
    /// The ratio for a screen size (16 when the width is unknown).
    static float ScreenRatio(int width, int height);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    inline static NonDestoryManager* instance_ = nullptr;
    int measuredWidth_ = 0;
    int measuredHeight_ = 0;
};
