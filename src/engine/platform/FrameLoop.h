#pragma once
// The window's frame loop. The desktop runs it here, paced to 60 frames a second; a web page may not
// block, so there the browser calls each frame from its animation frames and RunFrameLoop returns at
// once (what the frame needs must outlive the call: capture it by value).
#include <functional>

namespace vz {

/// Calls `frame(seconds since the last frame)` until it returns false, then `finish` once.
void RunFrameLoop(std::function<bool(double)> frame, std::function<void()> finish);

/// The longest step a frame is given: after a stall the game slows down rather than jumps.
inline constexpr double LONGEST_FRAME_STEP = 0.1;

} // namespace vz
