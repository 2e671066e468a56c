#pragma once
// Base of the kit's dialogs, alerts and toasts: fades in and out over 0.2 s of real time.
#include <string>

#include "engine/core/Lifetime.h"
#include "engine/core/TweenManager.h"
#include "engine/scene/Component.h"

namespace vz {
class CanvasGroup;
class GameObject;
} // namespace vz

class BaseDialog : public vz::Component {
public:
    static constexpr double FADE_SECONDS = 0.2;

    void Awake() override;

    /// Active, front-most in its layer, faded in, then interactive.
    void show();
    /// Fades out (or not) and destroys the dialog; ignored while already dismissing.
    void dismiss(bool withAnimation);
    bool IsDismissing() const { return dismissing_; }
    /// Shown and not dismissing.
    bool IsShowing() const;
    vz::CanvasGroup& group();

    /// A new dialog of type T from a template under `layer`, named `name`; null (logged) on failure.
    template <typename T>
    static T* Create(vz::GameObject* layer, const char* prefab, const std::string& name);
    /// The remembered dialog while it is on screen (not destroyed, active).
    template <typename T> static T* OnScreen(const vz::WeakRef<T>& remembered);

protected:
    /// A child's component, or null (logged) when the template lacks it.
    template <typename T> T* Part(const char* path) const;
    vz::GameObject* Child(const char* path) const;

private:
    vz::CanvasGroup* group_ = nullptr;
    bool dismissing_ = false;
};

#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"

template <typename T>
T* BaseDialog::Create(vz::GameObject* layer, const char* prefab, const std::string& name) {
    vz::GameObject* object = layer ? vz::Resources::Instantiate(prefab, layer) : nullptr;
    if (!object) {
        return nullptr;
    }
    object->SetName(name);
    T* dialog = object->GetComponent<T>();
    return dialog ? dialog : object->AddComponent<T>();
}

template <typename T> T* BaseDialog::OnScreen(const vz::WeakRef<T>& remembered) {
    T* d = remembered.Get();
    return d && !d->gameObject().IsDestroyed() && d->gameObject().activeInHierarchy() ? d : nullptr;
}

template <typename T> T* BaseDialog::Part(const char* path) const {
    vz::GameObject* child = Child(path);
    return child ? child->GetComponent<T>() : nullptr;
}
