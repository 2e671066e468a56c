#pragma once
// One episode of the side-story panel. When it starts it decides from the episode states whether it
// shows fully open, open but never started (under a see-through cover), or not at all.
#include "engine/core/Lifetime.h"
#include "engine/scene/Component.h"

#include <array>
#include <string>
#include <vector>

namespace vz {
class GameObject;
class Image;
class Text;
} // namespace vz

class DLCItem : public vz::Component {
public:
    int EpisodeNo = 1;
    /// 0 for episodes 1 to 18, 1 for 19 to 28, 2 for 29 and 30.
    int DLCType = 0;
    vz::WeakRef<vz::GameObject> LockPanel;
    std::vector<vz::WeakRef<vz::GameObject>> ShouldDestroiedObj;

    // What the entry shows (scene content).
    vz::WeakRef<vz::Text> titleLabel;
    vz::WeakRef<vz::Text> epLabel;
    /// Shows "Title/Covers/EP<n>".
    vz::WeakRef<vz::Image> coverImage;
    std::string title;
    std::string titleCH;

    /// How an entry shows for a set of episode states.
    enum class eForm { Removed, Open, OpenNotStarted, Uncovered };
    static eForm FormFor(int episode, int group, const std::array<int, 50>& states);

    void Start() override;

private:
    void ApplyOpenNotStarted();
};
