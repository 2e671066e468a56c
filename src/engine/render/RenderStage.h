#pragma once
// One presented frame: the world through every camera, then the overlays (the UI) in their order,
// then any screenshots asked for, then the frame is shown. A frame that changes nothing on screen is
// not shown again; with only screenshots wanted (headless runs) nothing is drawn but their frames.
#include "engine/render/Renderer.h"
#include "engine/render/WorldRenderer.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace vz {

class Engine;

class RenderStage {
public:
    explicit RenderStage(Renderer& renderer);
    ~RenderStage();
    RenderStage(const RenderStage&) = delete;
    RenderStage& operator=(const RenderStage&) = delete;

    /// Adds this stage to the engine's frame (its render step).
    void Attach(Engine& engine);
    void RenderFrame();

    /// Screen-space drawing after the world, lowest `order` first; returns an id for RemoveOverlay.
    int AddOverlay(int order, std::function<void(Renderer&)> draw);
    void RemoveOverlay(int id);

    /// Work every frame needs whether it is drawn or not (layout that touches and game code read).
    void AddFrameTask(std::function<void()> task);

    /// Draws only the frames a screenshot is asked for (a headless run shows nothing else).
    void SetDrawOnlyForScreenshots(bool only) { screenshotsOnly_ = only; }
    bool DrawsOnlyForScreenshots() const { return screenshotsOnly_; }

    /// Writes the next frame to `file` as a PNG, each pixel `scale` × `scale`.
    void RequestScreenshot(std::filesystem::path file, int scale = 1, std::function<void(bool)> done = {});

    Renderer& renderer() { return renderer_; }
    WorldRenderer& world() { return world_; }
    /// Frames shown, and frames that changed nothing (or were not wanted) and so were not.
    uint64_t FramesPresented() const { return frames_; }
    uint64_t FramesSkipped() const { return skipped_; }

private:
    struct Overlay {
        int id;
        int order;
        std::function<void(Renderer&)> draw;
    };
    struct Shot {
        std::filesystem::path file;
        int scale;
        std::function<void(bool)> done;
    };

    Renderer& renderer_;
    WorldRenderer world_;
    std::vector<Overlay> overlays_;
    std::vector<Shot> shots_;
    std::vector<std::function<void()>> frameTasks_;
    int nextOverlay_ = 1;
    uint64_t frames_ = 0;
    uint64_t skipped_ = 0;
    bool screenshotsOnly_ = false;
    Engine* engine_ = nullptr;
    int stageId_ = 0;
};

} // namespace vz
