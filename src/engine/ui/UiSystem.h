#pragma once
// The screen-space UI as a whole: canvases in drawing order, the layout pass (only when something
// changed), drawing through the renderer, and hit testing for the input dispatcher.
#include <cstdint>

#include "engine/core/Math.h"

namespace vz {

class Canvas;
class Graphic;
class Renderer;
class GameObject;

namespace UiSystem {

/// Screen size in pixels that canvases scale to.
void SetScreenSize(int width, int height);
int ScreenWidth();
int ScreenHeight();

/// Any change that moves or resizes UI elements calls this; the next layout pass then runs.
void MarkLayoutDirty();
/// Counter of layout changes; cached rectangles compare against it.
uint64_t LayoutGeneration();
/// How many layout passes have run (for benchmarks and tests of the dirty flags).
uint64_t LayoutPassCount();

/// Scales canvases to the screen and runs layout groups and size fitters if anything changed.
void UpdateLayout();
/// Draws every canvas, lowest sorting order first, over what is already on the target.
void Render(Renderer& renderer);

/// The top-most graphic that catches touches at a screen point (pixels, origin lower left).
Graphic* Raycast(Vec2 screenPoint);

/// The graphic a mouse rests over (not a finger: hovering is set only while nothing is pressed), for
/// the hover state of buttons; null when none.
void SetHovered(Graphic* graphic);
/// True when the hovered graphic is `object` or lies under it.
bool IsHovered(const GameObject& object);

/// Converts a lower-left screen point into a canvas's units.
Vec2 ScreenToCanvas(const Canvas& canvas, Vec2 screenPoint);

} // namespace UiSystem
} // namespace vz
