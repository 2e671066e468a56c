/*
 * Connects named scene data to the sprite, camera and image-effect components. Each registration
 * pairs a type name with a callback that takes a component and a FieldReader and fills the
 * component's fields. Most fields go straight through the reader. The enabled flag needs a setter,
 * and the clear mode and culling mask accept more than one JSON form, so these three go through
 * the helpers.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"

namespace vz {

namespace {

// Starts from the component's current state, so SetEnabled gets that same state back if the reader
// leaves the variable alone.
void ReadEnabled(Component& c, const FieldReader& r) {
    bool enabled = c.enabled();
    r("enabled", enabled);
    c.SetEnabled(enabled);
}

// A number of layer bits, or a list of layer names (["Default", "Player"]).
void ReadCullingMask(const FieldReader& r, uint32_t& mask) {
    // Without the key the mask keeps the value the component came with.
    if (!r.Has("cullingMask")) {
        return;
    }
    const nlohmann::json& v = r.Raw("cullingMask");
    if (v.is_number_integer()) {
        // The number is read as signed 64 bits and cut to 32, so -1 becomes 0xFFFFFFFF, which has
        // every layer bit set.
        mask = static_cast<uint32_t>(v.get<int64_t>());
        return;
    }
    if (v.is_array()) {
        // The bits are collected from zero and then assigned, so a list replaces the old mask
        // instead of adding to it. An empty list gives 0, no layers.
        uint32_t bits = 0;
        for (const auto& name : v) {
            // An entry that is not a string takes the same -1 path as a name that maps to no
            // layer.
            int layer = name.is_string() ? Layers::NameToLayer(name.get<std::string>()) : -1;
            if (layer < 0) {
                r.Fail("cullingMask", "layer bits or a list of layer names");
            }
            bits |= Layers::Mask(layer);
        }
        mask = bits;
        return;
    }
    r.Fail("cullingMask", "layer bits or a list of layer names");
}

void ReadClear(const FieldReader& r, CameraClear& clear) {
    if (!r.Has("clearFlags")) {
        return;
    }
    const nlohmann::json& v = r.Raw("clearFlags");
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s == "SolidColor") {
            clear = CameraClear::SolidColor;
        } else if (s == "DepthOnly") {
            clear = CameraClear::DepthOnly;
        } else if (s == "Nothing") {
            clear = CameraClear::Nothing;
        } else {
            r.Fail("clearFlags", "\"SolidColor\", \"DepthOnly\" or \"Nothing\"");
        }
        return;
    }
    // Values other than strings are left to the reader's own conversion for the enum.
    r("clearFlags", clear);
}

} // namespace

void RegisterRenderComponents() {
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer",
                                                [](SpriteRenderer& s, const FieldReader& r) {
                                                    // The sprite is reached through a getter and a
                                                    // setter, so the reader works on a local copy that
                                                    // SetSprite then takes over.
                                                    std::string sprite = s.sprite();
                                                    r("sprite", sprite);
                                                    s.SetSprite(sprite);
                                                    r("color", s.color);
                                                    r("flipX", s.flipX);
                                                    r("flipY", s.flipY);
                                                    r("sortingLayerName", s.sortingLayerName);
                                                    r("sortingOrder", s.sortingOrder);
                                                    r("sourceRect", s.sourceRect);
                                                    r("pivot", s.pivot);
                                                    r("pixelsPerUnit", s.pixelsPerUnit);
                                                    ReadEnabled(s, r);
                                                });
    ComponentRegistry::Register<Camera>("Camera", [](Camera& c, const FieldReader& r) {
        r("orthographicSize", c.orthographicSize);
        r("rect", c.rect);
        r("backgroundColor", c.backgroundColor);
        ReadClear(r, c.clearFlags);
        ReadCullingMask(r, c.cullingMask);
        r("depth", c.depth);
        // As in the other two callbacks, the enabled flag is applied last, so anything SetEnabled
        // sets off finds the fields already loaded.
        ReadEnabled(c, r);
    });
    ComponentRegistry::Register<ImageEffect>("ImageEffect", [](ImageEffect& e, const FieldReader& r) {
        r("intensity", e.intensity);
        r("blur", e.blur);
        r("chromaticAberration", e.chromaticAberration);
        ReadEnabled(e, r);
    });
}

} // namespace vz
