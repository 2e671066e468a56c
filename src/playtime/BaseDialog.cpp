/*
 * Fades a dialog in and out by tweening the alpha of its CanvasGroup. Interaction is switched on
 * when the fade in ends and switched off before the fade out begins. The group is looked up or
 * created on first use and then cached, and PTKRoot, if it exists, is told to update its layers
 * after each change.
 */
#include "playtime/BaseDialog.h"

#include "engine/core/Log.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "playtime/PTKRoot.h"

void BaseDialog::Awake() {
    group();
}

vz::CanvasGroup& BaseDialog::group() {
    if (!group_) {
        group_ = gameObject().GetComponent<vz::CanvasGroup>();
        // A group added here starts transparent, which gives show() a full fade. A group from the
        // template keeps its own alpha, and at 1 show() skips the tween and turns interactive at
        // once.
        if (!group_) {
            group_ = gameObject().AddComponent<vz::CanvasGroup>();
            group_->alpha = 0;
            group_->interactable = false;
        }
    }
    return *group_;
}

bool BaseDialog::IsShowing() const {
    return !dismissing_ && !gameObject().IsDestroyed() && gameObject().activeInHierarchy();
}

vz::GameObject* BaseDialog::Child(const char* path) const {
    vz::GameObject* child = gameObject().FindChild(path);
    if (!child) {
        vz::Log::Error("ptk: the template {} has no part {}", gameObject().name(), path);
    }
    return child;
}

void BaseDialog::show() {
    gameObject().SetActive(true);
    gameObject().SetAsLastSibling();
    vz::CanvasGroup& g = group();
    const double from = g.alpha;
    auto interactive = [this] {
        group().interactable = true;
        group().blocksRaycasts = true;
    };
    if (from >= 1) {
        interactive();
    } else {
        vz::Tweens::Value(
            gameObject(), from, 1.0, FADE_SECONDS,
            [this](double v) { group().alpha = static_cast<float>(v); }, interactive, true);
    }
    if (PTKRoot* root = PTKRoot::Existing()) {
        root->UpdateLayers();
    }
}

void BaseDialog::dismiss(bool withAnimation) {
    if (dismissing_) {
        return;
    }
    vz::Log::Info("dismiss:{} withAnimation:{}", gameObject().name(), withAnimation);
    // Set before anything else changes, so a second call returns early and the object is destroyed
    // through one path only.
    dismissing_ = true;
    group().interactable = false;
    group().blocksRaycasts = false;
    auto destroy = [this] {
        vz::GameObject::Destroy(&gameObject());
        if (PTKRoot* root = PTKRoot::Existing()) {
            root->UpdateLayers();
        }
    };
    if (withAnimation) {
        vz::Tweens::Value(
            gameObject(), group().alpha, 0.0, FADE_SECONDS,
            [this](double v) { group().alpha = static_cast<float>(v); }, destroy, true);
        // IsShowing() is already false here although the object still exists. The layers are
        // updated now and once more when the fade has ended.
        if (PTKRoot* root = PTKRoot::Existing()) {
            root->UpdateLayers();
        }
    } else {
        destroy();
    }
}
