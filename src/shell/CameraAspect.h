#pragma once
// Two camera fitters for scene files. Both fit when their camera is created and again whenever the
// screen changes size, so a resized window never shows a stretched picture.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

/// Letterboxes the camera's viewport to the design aspect `_sizeW` × `_sizeH`.
class CameraAspectComponents : public vz::Component {
public:
    float _sizeH = 1136;
    float _sizeW = 640;

    /// The viewport for a screen; unchanged (`current`) when the screen has the design aspect.
    static vz::Rect Viewport(float designW, float designH, int screenW, int screenH, vz::Rect current);

    void Awake() override;
    void Update() override;

private:
    void Fit();
    int fittedW_ = -1;
    int fittedH_ = -1;
};

/// Widens an orthographic camera on screens narrower than the design ratio.
class CameraAspectComponents2 : public vz::Component {
public:
    int MaxDesignHeight = 1136;
    int MaxDesignWidth = 640;
    float DesignRatioW = 9;
    float DesignRatioH = 16;
    float DefaultOrthographicSize = 5;

    void Awake() override;
    void Update() override;

private:
    void Fit();
    int fittedW_ = -1;
    int fittedH_ = -1;
};
