#pragma once
// Puts the canvases on screen: an overlay of the render stage, drawn after the world.
namespace vz {

class RenderStage;

/// Adds the UI to the render stage's overlays; returns the overlay id (RenderStage::RemoveOverlay).
int InstallUiOverlay(RenderStage& stage, int order = 0);

} // namespace vz
