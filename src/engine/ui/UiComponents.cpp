/*
 * Connects the UI component types to the names that scene files and the animator use for them.
 * RegisterUiComponents gives ComponentRegistry a type name and, for types with fields, a callback
 * that copies values from a FieldReader into the component. Helpers read the fields that
 * selectables, graphics and layout groups have in common, and ReadEnum turns names into
 * enumeration values. The animated properties are registered last; their setters look up the
 * component on the object when they run and do nothing if it is absent.
 */
#include "engine/ui/UiComponents.h"

#include <array>
#include <string>

#include "engine/anim/AnimatedProperty.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace vz {

namespace {
// An enumeration written as its name ("MiddleCenter") or its number.
template <typename E, size_t N>
void ReadEnum(const FieldReader& r, const char* name, E& out, const std::array<const char*, N>& names) {
    // An absent field leaves `out` as it was, so the component's default stands.
    if (!r.Has(name)) {
        return;
    }
    const auto& v = r.Raw(name);
    if (v.is_string()) {
        const auto s = v.get<std::string>();
        // The index of the matching name becomes the value, so `names` must follow the
        // enumeration's order from 0 without gaps. "MiddleCenter" is entry 4 of ANCHORS and so
        // yields 4, which is TextAnchor::MiddleCenter.
        for (size_t i = 0; i < N; ++i) {
            if (s == names[i]) {
                out = static_cast<E>(i);
                return;
            }
        }
        // Reached when no name matched. The comparison is exact, so "middlecenter" ends here too.
        r.Fail(name, "one of the names of its kind");
    }
    r(name, out);
}

// Shared by the alignment of Text and the childAlignment of layout groups; the order must stay
// that of TextAnchor.
constexpr std::array<const char*, 9> ANCHORS = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                "LowerLeft",  "LowerCenter",  "LowerRight"};

void ReadSelectable(Selectable& s, const FieldReader& r) {
    r("interactable", s.interactable);
    r("normalColor", s.normalColor);
    r("pressedColor", s.pressedColor);
    r("disabledColor", s.disabledColor);
    r.Ref("targetGraphic", s.targetGraphic);
}

void ReadGraphic(Graphic& g, const FieldReader& r) {
    r("color", g.color);
    r("raycastTarget", g.raycastTarget);
}

void ReadLayoutGroup(LayoutGroup& g, const FieldReader& r) {
    // [left, right, top, bottom]
    if (r.Has("padding")) {
        // The Rect only carries four numbers here: x is left, y is right, width is top and height
        // is bottom. Without the check above, a file that has no padding would replace the group's
        // default with zeros.
        Rect p{};
        r("padding", p);
        g.padding = {p.x, p.y, p.width, p.height};
    }
    r("spacing", g.spacing);
    ReadEnum(r, "childAlignment", g.childAlignment, ANCHORS);
    r("childControlWidth", g.childControlWidth);
    r("childControlHeight", g.childControlHeight);
    r("childForceExpandWidth", g.childForceExpandWidth);
    r("childForceExpandHeight", g.childForceExpandHeight);
}

template <typename T> T* Find(GameObject& o) {
    return o.GetComponent<T>();
}

void RegisterProperties() {
    using AnimatedProperty::AsNumber;
    // Builds a setter for one axis of either anchoredPosition or sizeDelta. Both choices are
    // captured by value, because the setter is used after this function has returned.
    auto rectAxis = [](bool position, int axis) {
        return [position, axis](GameObject& o, const AnimValue& v) {
            if (auto* rt = Find<RectTransform>(o)) {
                // The whole vector is read, one axis replaced and the result written back, so
                // separate x and y curves don't undo each other. With (10, 20) and an x value of
                // 35, the object ends at (35, 20).
                Vec2 p = position ? rt->anchoredPosition() : rt->sizeDelta();
                (axis == 0 ? p.x : p.y) = static_cast<float>(AsNumber(v));
                position ? rt->SetAnchoredPosition(p) : rt->SetSizeDelta(p);
            }
        };
    };
    AnimatedProperty::Register("anchoredPosition.x", rectAxis(true, 0));
    AnimatedProperty::Register("anchoredPosition.y", rectAxis(true, 1));
    AnimatedProperty::Register("sizeDelta.x", rectAxis(false, 0));
    AnimatedProperty::Register("sizeDelta.y", rectAxis(false, 1));
    // Fades through the object's CanvasGroup, whose alpha UiSystem multiplies into the children as
    // well. Compare "color.a" below, which changes only graphics on the object itself.
    AnimatedProperty::Register("alpha", [](GameObject& o, const AnimValue& v) {
        if (auto* g = Find<CanvasGroup>(o)) {
            g->alpha = static_cast<float>(AsNumber(v));
        }
    });
    AnimatedProperty::Register("color.a", [](GameObject& o, const AnimValue& v) {
        // An object may hold several graphics, and all of them get the same alpha; their red,
        // green and blue stay as they are.
        for (Graphic* g : o.GetComponents<Graphic>()) {
            g->color.a = static_cast<float>(AsNumber(v));
        }
    });
}
} // namespace

void RegisterUiComponents() {
    ComponentRegistry::Register<Canvas>(
        "Canvas", [](Canvas& c, const FieldReader& r) { r("sortingOrder", c.sortingOrder); });
    ComponentRegistry::Register<CanvasScaler>("CanvasScaler", [](CanvasScaler& s, const FieldReader& r) {
        ReadEnum(r, "uiScaleMode", s.uiScaleMode,
                 std::array<const char*, 2>{"ConstantPixelSize", "ScaleWithScreenSize"});
        ReadEnum(r, "screenMatchMode", s.screenMatchMode,
                 std::array<const char*, 2>{"MatchWidthOrHeight", "Expand"});
        r("referenceResolution", s.referenceResolution);
        r("matchWidthOrHeight", s.matchWidthOrHeight);
        r("scaleFactor", s.scaleFactor);
    });
    ComponentRegistry::Register<RectTransform>("RectTransform", [](RectTransform& t, const FieldReader& r) {
        // One variable serves all five fields, so it is reloaded from the component before each
        // read. Otherwise a read that leaves it unwritten would hand the previous field's value to
        // the next setter.
        Vec2 v = t.anchorMin();
        r("anchorMin", v);
        t.SetAnchorMin(v);
        v = t.anchorMax();
        r("anchorMax", v);
        t.SetAnchorMax(v);
        v = t.pivot();
        r("pivot", v);
        t.SetPivot(v);
        v = t.anchoredPosition();
        r("anchoredPosition", v);
        t.SetAnchoredPosition(v);
        v = t.sizeDelta();
        r("sizeDelta", v);
        t.SetSizeDelta(v);
    });
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup", [](CanvasGroup& g, const FieldReader& r) {
        r("alpha", g.alpha);
        r("interactable", g.interactable);
        r("blocksRaycasts", g.blocksRaycasts);
        r("ignoreParentGroups", g.ignoreParentGroups);
    });
    ComponentRegistry::Register<Image>("Image", [](Image& i, const FieldReader& r) {
        ReadGraphic(i, r);
        std::string sprite;
        r("sprite", sprite);
        i.SetSprite(sprite);
        ReadEnum(r, "imageType", i.type, std::array<const char*, 2>{"Simple", "Sliced"});
        // [left, top, right, bottom] in picture pixels
        if (r.Has("border")) {
            // The order differs from the padding of layout groups: here y is top and width is
            // right, while there y is right and width is top. The check keeps the image's own
            // border when the file gives none.
            Rect b{};
            r("border", b);
            i.border = {b.x, b.y, b.width, b.height};
        }
        r("borderScale", i.borderScale);
        r("preserveAspect", i.preserveAspect);
        r("envelopeAspect", i.envelopeAspect);
    });
    ComponentRegistry::Register<Text>("Text", [](Text& t, const FieldReader& r) {
        ReadGraphic(t, r);
        std::string text;
        r("text", text);
        // Set through SetText, so that a fitter on the object or a layout group on its parent gets
        // a new layout pass.
        t.SetText(text);
        r("font", t.font);
        ReadEnum(r, "fontStyle", t.fontStyle, std::array<const char*, 2>{"Sans", "Serif"});
        r("fontSize", t.fontSize);
        ReadEnum(r, "alignment", t.alignment, ANCHORS);
        r("lineSpacing", t.lineSpacing);
        r("wrap", t.wrap);
        r("richText", t.richText);
    });
    ComponentRegistry::Register<Button>("Button",
                                        [](Button& b, const FieldReader& r) { ReadSelectable(b, r); });
    ComponentRegistry::Register<Toggle>("Toggle", [](Toggle& t, const FieldReader& r) {
        ReadSelectable(t, r);
        // Stored in initialIsOn rather than applied with SetIsOn, so reading a file runs no
        // onValueChanged handlers.
        r("isOn", t.initialIsOn);
        r.Ref("graphic", t.graphic);
    });
    ComponentRegistry::Register<Dropdown>("Dropdown", [](Dropdown& d, const FieldReader& r) {
        ReadSelectable(d, r);
        r("options", d.options);
        // As with Toggle, the starting value goes to a field of its own and is only stored here;
        // InputField does the same with initialText.
        r("value", d.initialValue);
        r.Ref("captionText", d.captionText);
        r("itemHeight", d.itemHeight);
        r("listMaxHeight", d.listMaxHeight);
        r("listSprite", d.listSprite);
        // Checked first for the same reason as the border of Image: an unconditional copy would
        // overwrite the default with zeros.
        if (r.Has("listBorder")) {
            Rect b{};
            r("listBorder", b);
            d.listBorder = {b.x, b.y, b.width, b.height};
        }
        r("listColor", d.listColor);
        r("itemColor", d.itemColor);
        r("selectedItemColor", d.selectedItemColor);
        r("itemTextColor", d.itemTextColor);
    });
    ComponentRegistry::Register<InputField>("InputField", [](InputField& f, const FieldReader& r) {
        ReadSelectable(f, r);
        r("text", f.initialText);
        r("characterLimit", f.characterLimit);
        // The names follow ContentType from Standard = 0 to Password = 4, so "DecimalNumber" is
        // stored as 3. A type added to the enumeration needs its name at the same position here.
        ReadEnum(r, "contentType", f.contentType,
                 std::array<const char*, 5>{"Standard", "Alphanumeric", "IntegerNumber", "DecimalNumber",
                                            "Password"});
        r.Ref("textComponent", f.textComponent);
        r.Ref("placeholder", f.placeholder);
        r("caretColor", f.caretColor);
    });
    ComponentRegistry::Register<VerticalLayoutGroup>(
        "VerticalLayoutGroup", [](VerticalLayoutGroup& g, const FieldReader& r) { ReadLayoutGroup(g, r); });
    ComponentRegistry::Register<HorizontalLayoutGroup>(
        "HorizontalLayoutGroup",
        [](HorizontalLayoutGroup& g, const FieldReader& r) { ReadLayoutGroup(g, r); });
    ComponentRegistry::Register<LayoutElement>("LayoutElement", [](LayoutElement& e, const FieldReader& r) {
        r("preferredWidth", e.preferredWidth);
        r("preferredHeight", e.preferredHeight);
        r("ignoreLayout", e.ignoreLayout);
    });
    ComponentRegistry::Register<ContentSizeFitter>(
        "ContentSizeFitter", [](ContentSizeFitter& f, const FieldReader& r) {
            // One list serves both axes, since horizontalFit and verticalFit take the same three
            // names.
            const std::array<const char*, 3> fits{"Unconstrained", "MinSize", "PreferredSize"};
            ReadEnum(r, "horizontalFit", f.horizontalFit, fits);
            ReadEnum(r, "verticalFit", f.verticalFit, fits);
        });
    ComponentRegistry::Register<ScrollRect>("ScrollRect", [](ScrollRect& s, const FieldReader& r) {
        r.Ref("content", s.content);
        r.Ref("viewport", s.viewport);
        r("horizontal", s.horizontal);
        r("vertical", s.vertical);
        ReadEnum(r, "movementType", s.movementType,
                 std::array<const char*, 3>{"Unrestricted", "Elastic", "Clamped"});
        r("elasticity", s.elasticity);
        r("inertia", s.inertia);
        r("decelerationRate", s.decelerationRate);
        r("scrollSensitivity", s.scrollSensitivity);
    });
    // It has no fields to read: its presence beside a RectTransform is enough for UiSystem to clip
    // the children.
    ComponentRegistry::Register<RectMask2D>("RectMask2D");
    RegisterProperties();
}

} // namespace vz
