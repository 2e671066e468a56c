#include "engine/ui/UiOverlay.h"

#include "engine/render/RenderStage.h"
#include "engine/ui/UiSystem.h"

namespace vz {

int InstallUiOverlay(RenderStage& stage, int order) {
    return stage.AddOverlay(order, [](Renderer& renderer) { UiSystem::Render(renderer); });
}

} // namespace vz
