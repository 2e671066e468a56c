#pragma once
// Which picture of the world lies under a screen point: what the player sees, not the grid under it.
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace vz {

class SpriteRenderer;

/// The topmost sprite drawn by an active camera whose picture is opaque at `screenPoint` (pixels,
/// origin lower left) and that `accept` takes; null when none is. Rotated sprites are not hit.
SpriteRenderer* PickSprite(Vec2 screenPoint, const std::function<bool(const SpriteRenderer&)>& accept);

/// True when the picture at `resourcePath` is opaque enough at pixel (x, y) (origin top left) to be
/// seen; the alpha of each picture is read once from its file.
bool PictureOpaqueAt(const std::string& resourcePath, int x, int y);

} // namespace vz
