#pragma once
// The next-episode tile of the side-story panel: episodes 1 to 13 are played in order, and the tile
// starts the lowest one not yet started; it is absent before episode 1 and after episode 13 started.
#include "engine/core/Lifetime.h"
#include "engine/scene/Component.h"

#include <array>

namespace vz {
class GameObject;
class Text;
} // namespace vz

class DLCItemAlpha : public vz::Component {
public:
    vz::WeakRef<vz::GameObject> LockPanel;
    vz::WeakRef<vz::Text> EPText;
    int CurrentEP = 0;

    /// The episode the tile starts for these states; 0 when the tile is absent.
    static int NextEpisode(const std::array<int, 50>& states);

    void Start() override;
    void TapThisPanel();
};
