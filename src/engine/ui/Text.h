#pragma once
// A text label on a canvas. It draws through the render module's cached labels, so an unchanged text
// costs one textured quad a frame; sizes (also in `<size=N>` tags) are canvas units.
#include <functional>
#include <string>

#include "engine/render/TextLabel.h"
#include "engine/ui/Graphic.h"

namespace vz {

enum class FontStyle { Sans = 0, Serif = 1 };

/// Where the text sits in its rectangle, row by row from the top.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    Text();

    const std::string& text() const { return text_; }
    void SetText(std::string text);

    std::string font = Fonts::SANS_JAPANESE;
    FontStyle fontStyle = FontStyle::Sans;
    int fontSize = 24;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    /// Wraps at the rectangle's width; otherwise only at line feeds.
    bool wrap = true;
    bool richText = true;
    /// Lines break as they would in this text (see TextStyle::breakLike); empty: the text's own.
    std::string breakLike;
    /// Draws only this many characters of the text (CharacterCount), each where the whole text puts
    /// it: a text revealed this way never moves. Negative: all.
    long visibleCharacters = -1;

    /// The width the text needs on one line per paragraph, canvas units.
    float preferredWidth();
    /// The height of the text wrapped at `width` (canvas units; < 0: the current width).
    float preferredHeight(float width = -1);

    void Draw(UiDrawContext& context) override;

    /// The family actually asked of the font library (the style applied to `font`, and the Chinese
    /// face in place of the Japanese one while Chinese faces are asked for).
    std::string FamilyName() const;
    /// Asked at every drawing: when it answers true, texts set in a Japanese CJK face are drawn in the
    /// simplified-Chinese face of the same family (the two shape the same characters differently).
    static void UseChineseFacesWhen(std::function<bool()> chinese);
    /// The style at a screen scale (pixels per canvas unit).
    TextStyle StyleAt(float scale) const;

private:
    const std::string& ScaledMarkup(float scale);

    inline static std::function<bool()> chineseFaces_;

    std::string text_;
    TextLabel label_;   // what is drawn
    TextLabel measure_; // what layout asks, so that measuring never invalidates the drawn texture
    std::string scaledText_;
    float scaledFor_ = 0;
    std::string scaledSource_;
};

} // namespace vz
