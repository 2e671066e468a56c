#include "engine/platform/FrameLoop.h"

#include "engine/platform/WallClock.h"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace vz {
namespace {

struct LoopState {
    std::function<bool(double)> frame;
    std::function<void()> finish;
    double last = 0;
};

void OneFrame(void* arg) {
    auto* state = static_cast<LoopState*>(arg);
    EM_ASM(Module.vzFrames = (Module.vzFrames || 0) + 1;); // for the page's frame-time figures
    const double now = WallClock::Seconds();
    const double step = std::min(now - state->last, LONGEST_FRAME_STEP);
    state->last = now;
    if (!state->frame(step)) {
        emscripten_cancel_main_loop();
        state->finish();
        delete state;
    }
}

} // namespace

void RunFrameLoop(std::function<bool(double)> frame, std::function<void()> finish) {
    auto* state = new LoopState{std::move(frame), std::move(finish), WallClock::Seconds()};
    // 0 frames a second: the browser's animation frames, which also pause in a hidden tab.
    emscripten_set_main_loop_arg(OneFrame, state, 0, 0);
}

} // namespace vz
