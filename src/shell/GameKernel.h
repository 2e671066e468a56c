#pragma once
// The boot scene's object: once the persistent object is up, it moves on to the title scene.
#include <string>

#include "engine/scene/Component.h"

class GameKernel : public vz::Component {
public:
    /// The scene the boot leads to.
    std::string nextScene = "Start";

    void Start() override;
};
