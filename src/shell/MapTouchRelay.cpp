/*
 * Installs one world pointer callback for the life of the component and passes presses and
 * releases to the GetTouchPoint beside it. A release is first offered to PlayerControls and goes
 * no further if taken there.
 */
#include "shell/MapTouchRelay.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "objects/GetTouchPoint.h"
#include "shell/PlayerControls.h"

void MapTouchRelay::Awake() {
    // Input keeps the callback, so it holds only a weak reference: with the relay gone, Get()
    // gives null and the event is dropped.
    vz::WeakRef<MapTouchRelay> self(this);
    vz::Input::SetWorldPointerCallback([self](const vz::WorldPointerEvent& e) {
        MapTouchRelay* relay = self.Get();
        GetTouchPoint* surface = relay ? relay->gameObject().GetComponent<GetTouchPoint>() : nullptr;
        if (surface == nullptr) {
            return;
        }
        if (e.phase == vz::PointerPhase::Release) {
            // With the talk window hidden for a look, a tap only brings it back.
            if (PlayerControls* controls = PlayerControls::Instance(); controls && controls->TakeWorldTap()) {
                return;
            }
        }
        if (e.phase == vz::PointerPhase::Press) {
            surface->OnTouchPress();
        } else if (e.phase == vz::PointerPhase::Release) {
            surface->OnTouchRelease(e.position);
        }
    });
}

void MapTouchRelay::OnDestroy() {
    vz::Input::ClearWorldPointer();
}
