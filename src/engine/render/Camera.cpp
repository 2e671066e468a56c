/*
 * Keeps a list of the live cameras and converts points between world, screen and viewport.
 * Construction and destruction maintain the list, and the lookups filter it for active cameras.
 * Each conversion builds a fresh CameraView from the current transform and the shared screen size,
 * so changes to either take effect at once. CameraView counts y downwards, so the point
 * conversions flip it.
 */
#include "engine/render/Camera.h"

#include "engine/scene/GameObject.h"

#include <algorithm>

namespace vz {

namespace {

std::vector<Camera*>& Registry() {
    // Created on first use, so a camera built during static initialisation still finds a valid
    // list.
    static std::vector<Camera*> all;
    return all;
}

int gScreenWidth = 1280;
int gScreenHeight = 720;

} // namespace

Camera::Camera() {
    Registry().push_back(this);
}

Camera::~Camera() {
    std::erase(Registry(), this);
}

const std::vector<Camera*>& Camera::All() {
    return Registry();
}

std::vector<Camera*> Camera::ActiveByDepth() {
    std::vector<Camera*> cameras;
    for (Camera* c : Registry()) {
        if (c->isActiveAndEnabled()) {
            cameras.push_back(c);
        }
    }
    // Stable, so cameras of equal depth keep their creation order.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

// With several matches the earliest created camera wins.
Camera* Camera::main() {
    for (Camera* c : Registry()) {
        if (c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera")) {
            return c;
        }
    }
    return nullptr;
}

void Camera::SetScreenSize(int width, int height) {
    gScreenWidth = std::max(1, width);
    gScreenHeight = std::max(1, height);
}

int Camera::ScreenWidth() {
    return gScreenWidth;
}

int Camera::ScreenHeight() {
    return gScreenHeight;
}

CameraView Camera::View(int screenWidth, int screenHeight) const {
    Vec3 p = transform().position();
    return CameraView{Vec2{p.x, p.y}, orthographicSize, ViewportPixels(rect, screenWidth, screenHeight)};
}

CameraView Camera::View() const {
    return View(gScreenWidth, gScreenHeight);
}

PixelRect Camera::pixelRect() const {
    return View().viewport;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec2 pixel = View().WorldToPixel(world.xy());
    // On a screen 720 high, pixel y 180 from the top becomes 540 from the bottom.
    return {pixel.x, static_cast<float>(gScreenHeight) - pixel.y, world.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec2 world = View().PixelToWorld(Vec2{screen.x, static_cast<float>(gScreenHeight) - screen.y});
    return {world.x, world.y, screen.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    CameraView view = View();
    Vec2 pixel = view.WorldToPixel(world.xy());
    // An empty viewport counts as one pixel wide or high to avoid dividing by zero.
    float w = std::max(1, view.viewport.width);
    float h = std::max(1, view.viewport.height);
    return {(pixel.x - static_cast<float>(view.viewport.x)) / w,
            1.0f - (pixel.y - static_cast<float>(view.viewport.y)) / h, world.z};
}

} // namespace vz
