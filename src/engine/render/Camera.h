#pragma once
// An orthographic camera: what part of the world it shows, where on the screen, and which layers.
#include "engine/render/CameraView.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

#include <vector>

namespace vz {

/// What a camera does to its viewport before drawing.
enum class CameraClear { SolidColor = 0, DepthOnly = 1, Nothing = 2 };

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float orthographicSize = DEFAULT_ORTHOGRAPHIC_SIZE;
    /// Viewport as fractions of the screen, origin lower left; outside it the screen stays black.
    Rect rect{0, 0, 1, 1};
    /// Filled over the viewport (blended by its alpha) when clearing with SolidColor.
    Color backgroundColor = Color::Black();
    CameraClear clearFlags = CameraClear::SolidColor;
    /// Bits of the object layers drawn.
    uint32_t cullingMask = Layers::Everything;
    /// Cameras draw from the lowest depth up.
    float depth = 0;

    /// The view for a screen of this size, from the object's world position.
    CameraView View(int screenWidth, int screenHeight) const;
    CameraView View() const;
    PixelRect pixelRect() const;

    /// Screen points have the origin at the lower left, in pixels; z is kept.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    /// Viewport points: 0 to 1 across the viewport, origin lower left.
    Vec3 WorldToViewportPoint(Vec3 world) const;

    /// The enabled camera tagged "MainCamera" on an active object, else null.
    static Camera* main();
    /// Every live camera, in creation order.
    static const std::vector<Camera*>& All();
    /// Enabled cameras on active objects, from the lowest depth up.
    static std::vector<Camera*> ActiveByDepth();

    /// The size of the screen cameras draw to; the render stage keeps it current.
    static void SetScreenSize(int width, int height);
    static int ScreenWidth();
    static int ScreenHeight();
};

} // namespace vz
