#pragma once
// Makes the render components available to scene and prefab files.

namespace vz {

/// Registers "SpriteRenderer", "Camera" and "ImageEffect" with their fields.
void RegisterRenderComponents();

} // namespace vz
