/*
 * Runs the engine's render step and holds what a frame consumes: tasks, overlays and queued
 * screenshot requests. Attach hooks RenderFrame into the engine and makes this stage the one
 * RequestScreenCapture forwards to. Requests only queue up; RenderFrame writes the files between
 * EndFrame and Present.
 */
#include "engine/render/RenderStage.h"

#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Engine.h"

#include <algorithm>

namespace vz {

namespace {
RenderStage* attached_ = nullptr; // the stage that captures for RequestScreenCapture
} // namespace

bool RequestScreenCapture(std::filesystem::path file, int scale, std::function<void(bool)> done) {
    if (!attached_) {
        return false;
    }
    attached_->RequestScreenshot(std::move(file), scale, std::move(done));
    return true;
}

RenderStage::RenderStage(Renderer& renderer) : renderer_(renderer) {
    // Cameras answer screen-point questions before the first frame too.
    PixelRect size = renderer.OutputSize();
    Camera::SetScreenSize(size.width, size.height);
}

RenderStage::~RenderStage() {
    // A stage attached later may have taken this place, and its pointer must survive.
    if (attached_ == this) {
        attached_ = nullptr;
    }
    // The stored engine may be gone or replaced by now, so its address is compared with the
    // current one before it is used.
    if (engine_ && Engine::Exists() && &Engine::Current() == engine_) {
        engine_->RemoveStage(stageId_);
    }
}

void RenderStage::Attach(Engine& engine) {
    engine_ = &engine;
    attached_ = this;
    // The callback keeps a raw pointer to this stage; the id lets the destructor unhook it.
    stageId_ = engine.AddStage(Stage::Render, [this] { RenderFrame(); });
}

void RenderStage::AddFrameTask(std::function<void()> task) {
    frameTasks_.push_back(std::move(task));
}

void RenderStage::RenderFrame() {
    PixelRect size = renderer_.OutputSize();
    Camera::SetScreenSize(size.width, size.height);
    // Tasks run before the skip test, so a screenshot that a task requests is still drawn and
    // saved in this frame.
    for (const auto& task : frameTasks_) {
        task();
    }
    if (screenshotsOnly_ && shots_.empty()) {
        renderer_.MarkStale();
        ++skipped_;
        return;
    }
    renderer_.BeginFrame();
    renderer_.SetRenderTarget(nullptr);
    renderer_.SetClipRect(std::nullopt);
    // Outside every viewport the screen is black (letterbox bars).
    renderer_.Clear(Color::Black());
    world_.Render(renderer_);
    for (size_t i = 0; i < overlays_.size(); ++i) {
        // Each overlay starts unclipped, whatever the world or the previous overlay left set.
        renderer_.SetClipRect(std::nullopt);
        overlays_[i].draw(renderer_);
    }
    renderer_.SetClipRect(std::nullopt);
    // The result is acted on only after the screenshots, so a request is served even when the
    // frame changed nothing.
    const bool changed = renderer_.EndFrame(false);
    std::vector<Shot> shots;
    // The queue is emptied first, so a request made inside a done callback waits for the next
    // frame instead of changing the list being walked.
    shots.swap(shots_);
    for (Shot& shot : shots) {
        bool ok = SaveScreenshot(renderer_, shot.file, shot.scale);
        if (shot.done) {
            shot.done(ok);
        }
    }
    if (!changed) {
        ++skipped_;
        return;
    }
    renderer_.Present();
    ++frames_;
}

int RenderStage::AddOverlay(int order, std::function<void(Renderer&)> draw) {
    int id = nextOverlay_++;
    overlays_.push_back({id, order, std::move(draw)});
    // The stable sort keeps overlays of equal order in the sequence they were added.
    std::stable_sort(overlays_.begin(), overlays_.end(),
                     [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    return id;
}

void RenderStage::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
}

void RenderStage::RequestScreenshot(std::filesystem::path file, int scale, std::function<void(bool)> done) {
    shots_.push_back({std::move(file), std::max(1, scale), std::move(done)});
}

} // namespace vz
