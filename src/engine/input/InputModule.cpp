/*
 * Keeps the one installed input setup and runs it as a Stage::Input step of the engine: events are
 * gathered into the engine's queue, then dispatched in the same step. Install replaces an earlier
 * setup through Uninstall.
 */
#include "engine/input/InputModule.h"

#include <memory>

#include "engine/input/Gamepads.h"
#include "engine/input/Input.h"
#include "engine/input/SdlEventPump.h"
#include "engine/scene/Engine.h"

namespace vz::InputModule {

namespace {
struct Installed {
    Engine* engine = nullptr;
    int stage = 0;
    InputDispatcher dispatcher;
    SdlEventPump pump;
    PlatformEvents platform;
    bool poll = false;
    std::unique_ptr<Gamepads> pads;
};
std::unique_ptr<Installed> gInstalled;
} // namespace

InputDispatcher& Install(Engine& engine, bool pollSdl) {
    Uninstall();
    gInstalled = std::make_unique<Installed>();
    // The stage captures this raw pointer, so Uninstall must remove the stage before it frees the
    // object.
    Installed* in = gInstalled.get();
    in->engine = &engine;
    in->poll = pollSdl;
    in->pads = std::make_unique<Gamepads>(pollSdl);
    if (pollSdl) {
        SdlEventPump::ConnectTextInput();
    }
    in->stage = engine.AddStage(Stage::Input, [in] {
        if (in->poll) {
            in->pump.Poll(in->engine->input(), in->platform, in->pads.get());
        } else {
            in->pads->Poll(in->engine->input());
        }
        in->dispatcher.Dispatch(in->engine->input(), in->platform);
    });
    return in->dispatcher;
}

Gamepads* Pads() {
    return gInstalled ? gInstalled->pads.get() : nullptr;
}

void Uninstall() {
    // The stored engine may be gone or replaced by now, so its pointer is only compared until it
    // proves to be the current one.
    if (gInstalled && Engine::Exists() && &Engine::Current() == gInstalled->engine) {
        gInstalled->engine->RemoveStage(gInstalled->stage);
    }
    gInstalled.reset();
    Input::Reset();
}

} // namespace vz::InputModule
