#pragma once
// Small helpers the presentation commands share: showing, hiding and animating the scene's
// presentation objects, which may be missing from a scene (a test or demo scene has few of them).
#include "engine/core/Lifetime.h"

#include <string>
#include <string_view>

namespace vz {
class Animator;
class GameObject;
} // namespace vz

namespace Presentation {

void Trigger(const vz::WeakRef<vz::Animator>& animator, const char* name);
void SetBool(const vz::WeakRef<vz::Animator>& animator, const char* name, bool value);
void SetInteger(const vz::WeakRef<vz::Animator>& animator, const char* name, int value);
void SetShown(vz::GameObject* object, bool shown);
void SetShown(const vz::WeakRef<vz::GameObject>& object, bool shown);
/// Shows or hides the object that carries `component`.
template <typename T> void SetShownOf(const vz::WeakRef<T>& component, bool shown);

/// `text` with the number of every well-formed "<size=N>" tag multiplied by `factor` and truncated;
/// text without such a tag, and tags that are not well formed, stay as they are.
std::string ScaleSizeTags(std::string_view text, float factor);

} // namespace Presentation

/// Lets controllers fade world sprites ("spriteAlpha"), as "color.a" fades UI graphics.
void RegisterSpriteAlphaProperty();

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

template <typename T> void Presentation::SetShownOf(const vz::WeakRef<T>& component, bool shown) {
    if (T* c = component.Get()) {
        c->gameObject().SetActive(shown);
    }
}
