/*
 * Maps property names to functions that write an animated value to a GameObject. The table fills
 * itself with the built-in transform and active properties on first use; Register adds to it and
 * Find reads from it. Setters receive a variant and convert it through AsNumber or AsBool, so a
 * value of another type is converted instead of failing.
 */
#include "engine/anim/AnimatedProperty.h"

#include <unordered_map>

#include "engine/scene/GameObject.h"

namespace vz::AnimatedProperty {

namespace {
// An axis other than 'x' or 'y' selects z.
void SetAxis(Vec3& v, char axis, float value) {
    (axis == 'x' ? v.x : axis == 'y' ? v.y : v.z) = value;
}

std::unordered_map<std::string, Setter> MakeBuiltIns() {
    std::unordered_map<std::string, Setter> m;
    m["active"] = [](GameObject& o, const AnimValue& v) { o.SetActive(AsBool(v)); };
    for (char axis : {'x', 'y', 'z'}) {
        // The axis is captured by value because the loop variable changes. The setter reads the
        // whole vector, replaces one component and writes it back, so separate tracks for x and y
        // do not disturb each other.
        m[std::string("position.") + axis] = [axis](GameObject& o, const AnimValue& v) {
            Vec3 p = o.transform().position();
            SetAxis(p, axis, static_cast<float>(AsNumber(v)));
            o.transform().SetPosition(p);
        };
        m[std::string("localPosition.") + axis] = [axis](GameObject& o, const AnimValue& v) {
            Vec3 p = o.transform().localPosition();
            SetAxis(p, axis, static_cast<float>(AsNumber(v)));
            o.transform().SetLocalPosition(p);
        };
        m[std::string("scale.") + axis] = [axis](GameObject& o, const AnimValue& v) {
            Vec3 s = o.transform().localScale();
            SetAxis(s, axis, static_cast<float>(AsNumber(v)));
            o.transform().SetLocalScale(s);
        };
    }
    m["scale"] = [](GameObject& o, const AnimValue& v) {
        const auto k = static_cast<float>(AsNumber(v));
        o.transform().SetLocalScale({k, k, k});
    };
    m["rotation"] = [](GameObject& o, const AnimValue& v) {
        o.transform().SetLocalRotation(static_cast<float>(AsNumber(v)));
    };
    return m;
}

std::unordered_map<std::string, Setter>& Table() {
    // Built on the first call, so Register works even from another file's static initialiser.
    static std::unordered_map<std::string, Setter> table = MakeBuiltIns();
    return table;
}
} // namespace

void Register(const std::string& property, Setter setter) {
    // An existing name is replaced, built-in ones included.
    Table()[property] = std::move(setter);
}

const Setter* Find(const std::string& property) {
    auto it = Table().find(property);
    // The pointer survives later registrations, as unordered_map does not move its elements;
    // registering the same name again changes the setter behind it.
    return it == Table().end() ? nullptr : &it->second;
}

double AsNumber(const AnimValue& v) {
    if (const double* d = std::get_if<double>(&v)) {
        return *d;
    }
    if (const bool* b = std::get_if<bool>(&v)) {
        return *b ? 1.0 : 0.0;
    }
    // Text is not parsed: even "5" gives 0.
    return 0.0;
}

bool AsBool(const AnimValue& v) {
    if (const bool* b = std::get_if<bool>(&v)) {
        return *b;
    }
    if (const double* d = std::get_if<double>(&v)) {
        return *d != 0.0;
    }
    // Text is true when it is not empty, so "false" and "0" count as true. std::get throws on
    // another type, so a new alternative in AnimValue needs its own branch above.
    return !std::get<std::string>(v).empty();
}

} // namespace vz::AnimatedProperty
