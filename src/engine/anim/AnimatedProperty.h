#pragma once
// What an animation track can change on an object, by property name. The scene layer provides
// "active", "position.x", "localPosition.y", "scale", "rotation" and friends; the presentation
// layer adds "alpha", "color.r", "sprite", "anchoredPosition.x" and the like.
#include <functional>
#include <string>
#include <variant>

namespace vz {

class GameObject;

using AnimValue = std::variant<double, bool, std::string>;

namespace AnimatedProperty {

using Setter = std::function<void(GameObject&, const AnimValue&)>;

void Register(const std::string& property, Setter setter);
/// The setter of a property, or null when none is registered.
const Setter* Find(const std::string& property);

/// The number in a value (booleans as 0 or 1, texts as 0).
double AsNumber(const AnimValue& v);
bool AsBool(const AnimValue& v);

} // namespace AnimatedProperty
} // namespace vz
