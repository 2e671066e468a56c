#pragma once
// Two camera fitters for scene files. Both fit when their camera is created and again whenever the
// screen changes size, so a resized window never shows a stretched picture.
#include <optional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vz {
class Camera;
}

/// Fits the camera of its object at creation and after every change of the screen size.
class CameraFitter : public vz::Component {
public:
    void Awake() override;
    void Update() override;

protected:
    virtual void Fit(vz::Camera& camera, int screenW, int screenH) = 0;

private:
    void FitNow();
    int fittedW_ = -1;
    int fittedH_ = -1;
};

/// Letterboxes the camera's viewport to the design aspect `_sizeW` × `_sizeH`.
class CameraAspectComponents : public CameraFitter {
public:
    float _sizeH = 1136;
    float _sizeW = 640;

    /// The viewport for a screen; unchanged (`current`) when the screen has the design aspect.
    static vz::Rect Viewport(float designW, float designH, int screenW, int screenH, vz::Rect current);

protected:
    void Fit(vz::Camera& camera, int screenW, int screenH) override;

private:
    std::optional<vz::Rect> sceneViewport_; // as the scene set it, before any letterbox
};

/// Widens an orthographic camera on screens narrower than the design ratio.
class CameraAspectComponents2 : public CameraFitter {
public:
    int MaxDesignHeight = 1136;
    int MaxDesignWidth = 640;
    float DesignRatioW = 9;
    float DesignRatioH = 16;
    float DefaultOrthographicSize = 5;

protected:
    void Fit(vz::Camera& camera, int screenW, int screenH) override;

private:
    std::optional<vz::Color> background_; // the scene's colour, back when the screen widens again
};
