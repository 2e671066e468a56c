#pragma once
// The "Start" scene until the title screen exists: its one button starts a new game as the title will.
#include "engine/core/Lifetime.h"
#include "engine/scene/Component.h"

namespace vz {
class Button;
}

class StandInTitle : public vz::Component {
public:
    vz::WeakRef<vz::Button> newGameButton;

    void Start() override;
    /// New-game play state (section 0), then the main scene.
    static void StartNewGame();
};
