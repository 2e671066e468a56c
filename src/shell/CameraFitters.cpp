/*
 * Keeps a camera fitted to the current screen size. CameraFitter watches the size and hands the
 * camera to the Fit of the derived class, which changes either the viewport or the orthographic
 * size. Each derived class keeps the scene's original value from its first fit, so later fits do
 * not build on earlier ones.
 */
#include "shell/CameraFitters.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace {
float Round2(float v) {
    return std::round(v * 100.0f) / 100.0f;
}
} // namespace

void CameraFitter::Awake() {
    FitNow();
}

void CameraFitter::Update() {
    if (vz::Camera::ScreenWidth() != fittedW_ || vz::Camera::ScreenHeight() != fittedH_) {
        FitNow();
    }
}

void CameraFitter::FitNow() {
    // The size is recorded before the checks, so without a camera or with an empty screen the next
    // try waits for another size change.
    fittedW_ = vz::Camera::ScreenWidth();
    fittedH_ = vz::Camera::ScreenHeight();
    auto* camera = gameObject().GetComponent<vz::Camera>();
    if (camera && fittedW_ > 0 && fittedH_ > 0) {
        Fit(*camera, fittedW_, fittedH_);
    }
}

vz::Rect CameraAspectComponents::Viewport(float designW, float designH, int screenW, int screenH,
                                          vz::Rect current) {
    if (designW <= 0 || screenW <= 0) {
        return current;
    }
    // Both ratios are height over width. A 640 x 1136 design has d = 1.775; a 1920 x 1080 screen
    // has s = 0.5625, so the viewport is 0.32 wide and starts at x = 0.34.
    const float d = designH / designW;
    const float s = static_cast<float>(screenH) / static_cast<float>(screenW);
    if (d > s) {
        return {Round2((1 - s / d) * 0.5f), 0, Round2(s / d), 1};
    }
    if (d < s) {
        return {0, Round2((1 - d / s) * 0.5f), 1, Round2(d / s)};
    }
    return current;
}

void CameraAspectComponents::Fit(vz::Camera& camera, int screenW, int screenH) {
    // A screen of the design aspect gets the scene's own viewport back, not the last letterbox.
    if (!sceneViewport_) {
        sceneViewport_ = camera.rect;
    }
    camera.rect = Viewport(_sizeW, _sizeH, screenW, screenH, *sceneViewport_);
}

void CameraAspectComponents2::Fit(vz::Camera& camera, int screenW, int screenH) {
    if (!background_) {
        background_ = camera.backgroundColor;
    }
    // Both values are reset first, so only a narrow screen departs from them. At 720 x 1600 the
    // ratio 0.45 is below 0.5625 and the size becomes 1600 / 720 * 640 / 2, about 711.
    camera.backgroundColor = *background_;
    camera.orthographicSize = DefaultOrthographicSize;
    const float w = static_cast<float>(screenW);
    const float h = static_cast<float>(screenH);
    if (w / h < DesignRatioW / DesignRatioH) {
        camera.backgroundColor = vz::Color{0, 0, 0, 0.1f};
        camera.orthographicSize = h / w * static_cast<float>(MaxDesignWidth) * 0.5f;
    }
}
