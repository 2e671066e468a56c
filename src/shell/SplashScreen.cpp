/*
 * A tween sequence drives the alpha of one image while a coroutine starts loading the title scene
 * with activation held back. Both report through members that Update polls: isTweenCompleted from
 * the sequence and mAsyncOperation from the coroutine. Once both allow it, Update starts one last
 * fade, and only the end of that fade lets the loaded scene activate.
 */
#include "shell/SplashScreen.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"

void SplashScreen::SetAlpha(float alpha) {
    if (vz::Image* image = LoadingImage.Get()) {
        image->color.a = alpha;
    }
}

void SplashScreen::ShowPicture(const std::string& sprite) {
    if (vz::Image* image = LoadingImage.Get()) {
        image->SetSprite(sprite);
        if (!image->SetNativeSize()) {
            vz::Log::Warn("splash picture '{}' has no readable size", sprite);
        }
    }
}

void SplashScreen::Awake() {
    if (vz::Image* image = LoadingImage.Get()) {
        image->color = vz::Color{1, 1, 1, 0};
    }
    ShowPicture(splash0);
    auto fade = [this](float from, float to) {
        // Linear over t from 0 to 1: fade(1, 0) at t = 0.25 sets alpha 0.75, and fade(1, 1) just
        // holds the picture.
        return [this, from, to](double t) { SetAlpha(from + (to - from) * static_cast<float>(t)); };
    };
    // With duration 2.8 the steps take 1 + 2.8 + 1 + 1 + 2.8 = 8.6 seconds. The picture is swapped
    // at alpha 0, so the change is not seen.
    vz::TweenSequence s;
    s.Append(1.0, fade(0, 1))
        .Append(duration, fade(1, 1))
        .Append(1.0, fade(1, 0))
        .AppendCallback([this] { ShowPicture(splash1); })
        .Append(1.0, fade(0, 1))
        .AppendInterval(duration)
        .OnComplete([this] { isTweenCompleted = true; });
    vz::TweenSpec tween = std::move(s).Build();
    tween.owner = Life();
    tween.hasOwner = true;
    seq = vz::Engine::Current().tweens().Start(std::move(tween));
    StartCoroutine(LoadTitleInBackground(), "LoadTitleInBackground");
}

vz::Task SplashScreen::LoadTitleInBackground() {
    co_await vz::EndOfFrame{};
    mAsyncOperation = vz::Engine::Current().scenes().LoadSceneAsync(TITLE_SCENE);
    mAsyncOperation->allowSceneActivation = false;
}

void SplashScreen::Update() {
    // The coroutine waits for the end of a frame before it sets this, so early updates can find it
    // null.
    if (!mAsyncOperation) {
        return;
    }
    if (mAsyncOperation->failed) {
        if (!reportedFailure_) {
            reportedFailure_ = true;
            vz::Log::Error("the title scene '{}' could not be loaded; the splash stays", TITLE_SCENE);
        }
        return;
    }
    if (mAsyncOperation->progress >= 0.8f && !callFadeScene && isTweenCompleted) {
        // Set at once, or every later frame would start another fade.
        callFadeScene = true;
        std::weak_ptr<vz::AsyncOperation> op = mAsyncOperation;
        vz::TweenSpec fadeOut;
        fadeOut.duration = 1.0;
        fadeOut.onUpdate = [this](double t) { SetAlpha(1.0f - static_cast<float>(t)); };
        fadeOut.onComplete = [op] {
            if (auto o = op.lock()) {
                o->allowSceneActivation = true;
            }
        };
        fadeOut.owner = Life();
        fadeOut.hasOwner = true;
        vz::Engine::Current().tweens().Start(std::move(fadeOut));
    }
}
