#pragma once
// Binds the button on its object to a title operation named in the scene file ("PushLoadGame", 3).
#include "engine/scene/Component.h"

#include <string>

class TitleButton : public vz::Component {
public:
    std::string operation;
    int argument = 0;

    void Start() override;
};
