/*
 * Turns a string and its style into labels at pixel size, for measuring and for drawing. Both
 * paths multiply the font size and the size tags by a canvas scale and set the result on a label;
 * measurements are then divided by that scale to come back as canvas units. A changed string asks
 * UiSystem for layout only where a fitter or a parent's layout group depends on it.
 */
#include "engine/ui/Text.h"

#include <cmath>
#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace vz {

namespace {
float NearestCanvasScale(const RectTransform* rt) {
    const Canvas* c = rt ? rt->canvas() : nullptr;
    return c ? c->scaleFactor() : 1.0f;
}

// Rewrites the numbers of `<size=N>` tags for the screen scale; everything else stays as written.
std::string ScaleSizeTags(std::string_view markup, float scale) {
    std::string out;
    out.reserve(markup.size());
    size_t i = 0;
    constexpr std::string_view open = "<size=";
    while (i < markup.size()) {
        if (markup.compare(i, open.size(), open) == 0) {
            size_t j = i + open.size();
            size_t digits = j;
            while (digits < markup.size() && markup[digits] >= '0' && markup[digits] <= '9') {
                ++digits;
            }
            // Only a closed tag with plain digits is rewritten: at scale 1.5, size=24 becomes
            // size=36. Forms such as size=50% fall through and are copied character by character.
            if (digits > j && digits < markup.size() && markup[digits] == '>') {
                const int n = std::stoi(std::string(markup.substr(j, digits - j)));
                out += open;
                out += std::to_string(std::max(1, static_cast<int>(std::lround(n * scale))));
                out += '>';
                i = digits + 1;
                continue;
            }
        }
        out += markup[i++];
    }
    return out;
}
} // namespace

Text::Text() {
    raycastTarget = false;
}

void Text::SetText(std::string text) {
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    // Only texts that size something need a new layout pass.
    const GameObject& o = gameObject();
    if (o.GetComponent<ContentSizeFitter>() || (o.parent() && o.parent()->GetComponent<LayoutGroup>())) {
        UiSystem::MarkLayoutDirty();
    }
}

void Text::UseChineseFacesWhen(std::function<bool()> chinese) {
    chineseFaces_ = std::move(chinese);
}

std::string Text::FamilyName() const {
    std::string family = font;
    if (fontStyle == FontStyle::Serif) {
        // The two replacements are independent and can both apply: "Noto Sans CJK JP" becomes
        // "Noto Serif CJK JP", then "Noto Serif CJK SC". The offset of 4 skips "CJK ".
        if (auto at = family.find("Sans"); at != std::string::npos) {
            family.replace(at, 4, "Serif");
        }
    }
    if (chineseFaces_ && chineseFaces_()) {
        if (auto at = family.find("CJK JP"); at != std::string::npos) {
            family.replace(at + 4, 2, "SC");
        }
    }
    return family;
}

TextStyle Text::StyleAt(float scale) const {
    TextStyle style;
    style.font = FamilyName();
    style.size = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
    style.lineSpacing = lineSpacing;
    // TextAnchor lists three columns per row, so MiddleRight (5) gives column 5 % 3 = 2 and row 5
    // / 3 = 1. Reordering that enum breaks this split.
    const int a = static_cast<int>(alignment);
    style.horizontal = static_cast<HorizontalAlign>(a % 3);
    style.vertical = static_cast<VerticalAlign>(a / 3);
    style.richText = richText;
    style.breakLike = breakLike;
    return style;
}

const std::string& Text::ScaledMarkup(float scale) {
    if (!richText || scale == 1.0f) {
        return text_;
    }
    // One cached entry serves measuring and drawing; it is rebuilt when the scale or the source
    // text differs. The returned reference holds this entry's text only until the next rebuild.
    if (scale != scaledFor_ || scaledSource_ != text_) {
        scaledFor_ = scale;
        scaledSource_ = text_;
        scaledText_ = ScaleSizeTags(text_, scale);
    }
    return scaledText_;
}

float Text::preferredWidth() {
    const float scale = NearestCanvasScale(rectTransform());
    measure_.Set(ScaledMarkup(scale), StyleAt(scale), 0);
    return measure_.PreferredWidth() / scale;
}

float Text::preferredHeight(float width) {
    const float scale = NearestCanvasScale(rectTransform());
    if (width < 0) {
        width = rectTransform()->size().x;
    }
    // A width of 0 stands for no wrapping, so a wrapped text in a collapsed rectangle is measured
    // at 1 pixel instead.
    measure_.Set(ScaledMarkup(scale), StyleAt(scale), wrap ? std::max(1.0f, width * scale) : 0);
    return measure_.PreferredHeight() / scale;
}

void Text::Draw(UiDrawContext& context) {
    const Color c = DrawColor(context.alpha);
    if (c.a <= 0.0f || text_.empty()) {
        return;
    }
    const Rect area = context.ToPixels(rectTransform()->worldRect());
    label_.Set(ScaledMarkup(context.scale), StyleAt(context.scale), wrap ? area.width : 0);
    label_.ShowFirstCharacters(visibleCharacters);
    label_.Draw(context.renderer, area, c);
}

} // namespace vz
