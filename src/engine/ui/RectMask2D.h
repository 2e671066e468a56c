#pragma once
// Clips the drawing and the touches of its children to its rectangle (a scroll view's viewport).
#include "engine/scene/Component.h"

namespace vz {

class RectMask2D : public Component {};

} // namespace vz
