#pragma once
// What the event engine asks of the main scene's controller: saving, the floor selection, and keeping a
// developer's debug start in step with the story. The main scene sets it; until then nothing is saved.
#include <string>

class IGameMenu {
public:
    virtual ~IGameMenu() = default;

    /// Saves into slot `slot` (7 is the automatic save); `autoSaveIsInterlude` marks a chapter break.
    virtual void SaveMethod(int slot, bool autoSaveIsInterlude) = 0;
    /// Opens the floor selection on the left (0, the elevator entrance) or right side (1).
    virtual void OpenSelectFloorPanel(int side) = 0;
    /// The story moved to `section`; a debug start follows it.
    virtual void FollowDebugSection(int section) = 0;
    /// The player moved to map `mapId`; a debug start follows it.
    virtual void FollowDebugMap(int mapId) = 0;
    /// The chapter-break save offer; the menu continues the running event once the player has answered.
    /// Without a menu the event goes on at once.
    virtual void StartTitleCallSaveMethod();
    /// The share button's tap effect; nothing without a menu.
    virtual void StartTapEffect() {}
    /// Leaves the main scene for `scene` (the title) with the menu's fade; without a menu, at once.
    virtual void MoveScene(const std::string& scene);

    /// The menu of the current scene; one that only logs when none is set.
    static IGameMenu& Current();
    /// Sets (or with null clears) the menu; the setter clears it again before it dies.
    static void SetCurrent(IGameMenu* menu);
};
