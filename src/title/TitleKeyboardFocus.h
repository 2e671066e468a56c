#pragma once
// Keyboard use of the title: arrows and Tab move a visible focus over the buttons of the open panel
// (or of the title menu when none is open), Enter and Space press the focused button, Escape closes
// what is open, and on the idle title asks whether to quit.
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <vector>

namespace vz {
class Button;
class GameObject;
class RectTransform;
} // namespace vz

class TitleKeyboardFocus : public vz::Component {
public:
    /// The frame drawn around the focused button; a child of the title's canvas.
    vz::WeakRef<vz::RectTransform> frame;
    vz::WeakRef<vz::GameObject> loadPanel;
    vz::WeakRef<vz::GameObject> menuPanel;
    vz::WeakRef<vz::GameObject> musicPanel;
    vz::WeakRef<vz::GameObject> encyclopediaPanel;
    /// Canvas units between the button's edge and the frame's.
    float margin = 8;

    void Update() override;

    /// The buttons a key can reach now, in reading order (rows top to bottom, then left to right).
    std::vector<vz::Button*> Candidates() const;
    vz::Button* focused() const { return focused_.Get(); }
    /// The candidate nearest to `from` in the direction `dir` (x right, y up); null when none lies there.
    static vz::Button* Nearest(const std::vector<vz::Button*>& candidates, vz::Button* from, vz::Vec2 dir);

private:
    vz::GameObject* FocusRoot() const;
    bool HandleEscape();
    void Move(vz::Vec2 dir);
    void Step(int by);
    void Focus(vz::Button* button);
    void PlaceFrame();
    static void ScrollIntoView(vz::Button& button);

    vz::WeakRef<vz::Button> focused_;
    vz::WeakRef<vz::GameObject> focusRoot_;
    bool shown_ = false;
    bool playerPanelShown_ = false; // the player's settings panel was open last frame
    bool escapeKept_ = false;       // Escape came while the dialog was still coming in
};
