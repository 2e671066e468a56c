#pragma once
// The sound mode's list of pieces: one button per music number, made from a template when the list
// first shows, each calling StartManager::SoundModeButton with its number.
#include "engine/core/Lifetime.h"
#include "engine/scene/Component.h"

#include <string>

namespace vz {
class GameObject;
}

class SoundModeList : public vz::Component {
public:
    std::string pieceButton = "Prefabs/UI/Title/PieceButton";
    vz::WeakRef<vz::GameObject> content;

    void Start() override;
    /// The label of piece i: its two-digit number and title.
    static std::string PieceLabel(int i);
};
