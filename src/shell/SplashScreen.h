#pragma once
// The splash scene: two pictures fade in and out while the title scene loads in the background; the
// title comes when both the pictures are done and the load is far enough, after a last fade. Taps and
// keys do nothing here.
#include <memory>
#include <string>

#include "engine/core/Lifetime.h"
#include "engine/core/TweenManager.h"
#include "engine/scene/Component.h"

namespace vz {
class Image;
struct AsyncOperation;
} // namespace vz

class SplashScreen : public vz::Component {
public:
    static constexpr const char* TITLE_SCENE = "Start";

    vz::WeakRef<vz::Image> LoadingImage;
    std::string splash0;
    std::string splash1;
    float duration = 2.8f;

    std::shared_ptr<vz::AsyncOperation> mAsyncOperation;
    vz::TweenHandle seq;
    bool isTweenCompleted = false;
    bool callFadeScene = false;

    void Awake() override;
    void Update() override;

private:
    vz::Task LoadTitleInBackground();
    void SetAlpha(float alpha);
    void ShowPicture(const std::string& sprite);
    bool reportedFailure_ = false;
};
