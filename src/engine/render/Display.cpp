#include "engine/render/Display.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/RenderStage.h"
#include "engine/render/Window.h"

namespace vz::Display {

namespace {
Window* window_ = nullptr;
RenderStage* stage_ = nullptr;
bool headlessFullScreen_ = false; // the offscreen driver has no desktop to fill; remember the wish
} // namespace

void Connect(Window* window, RenderStage* stage) {
    window_ = window;
    stage_ = stage;
    headlessFullScreen_ = false;
}

void Disconnect() {
    Connect(nullptr, nullptr);
}

bool SetFullScreen(bool on) {
    if (!window_) {
        return false;
    }
    if (window_->Headless()) {
        headlessFullScreen_ = on;
        return true;
    }
    if (SDL_SetWindowFullscreen(window_->Handle(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warn("full screen could not be {}: {}", on ? "entered" : "left", SDL_GetError());
        return false;
    }
    return true;
}

bool FullScreen() {
    if (!window_) {
        return false;
    }
    if (window_->Headless()) {
        return headlessFullScreen_;
    }
    return (SDL_GetWindowFlags(window_->Handle()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool RequestScreenshot(const std::filesystem::path& file, std::function<void(bool)> done) {
    if (!stage_) {
        return false;
    }
    stage_->RequestScreenshot(file, 1, std::move(done));
    return true;
}

} // namespace vz::Display
