#pragma once
// One presented frame: the world through every camera, then the overlays (the UI) in their order,
// then any screenshots asked for, then the frame is shown.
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

    /// Writes the next frame to `file` as a PNG, each pixel `scale` × `scale`.
    void RequestScreenshot(std::filesystem::path file, int scale = 1, std::function<void(bool)> done = {});

    Renderer& renderer() { return renderer_; }
    WorldRenderer& world() { return world_; }
    uint64_t FramesPresented() const { return frames_; }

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
    int nextOverlay_ = 1;
    uint64_t frames_ = 0;
    Engine* engine_ = nullptr;
    int stageId_ = 0;
};

} // namespace vz
