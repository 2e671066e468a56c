#include "engine/ui/UiOverlay.h"

#include "engine/render/RenderStage.h"
#include "engine/ui/UiSystem.h"

namespace vz {

int InstallUiOverlay(RenderStage& stage, int order) {
    // Layout settles every frame, drawn or not: touches and game code read where things are.
    stage.AddFrameTask([&stage] {
        const PixelRect out = stage.renderer().OutputSize();
        UiSystem::SetScreenSize(out.width, out.height);
        UiSystem::UpdateLayout();
    });
    return stage.AddOverlay(order, [](Renderer& renderer) { UiSystem::Render(renderer); });
}

} // namespace vz
