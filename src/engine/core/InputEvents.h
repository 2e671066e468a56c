#pragma once
// Raw input as the window (or the headless script) delivers it, queued for the input stage.
#include <deque>
#include <string>

namespace vz {

enum class PointerPhase { Press, Release, Move };

/// A pointer event in window pixels with the origin at the top left, as a screenshot shows it.
struct PointerEvent {
    PointerPhase phase = PointerPhase::Press;
    float x = 0;
    float y = 0;
};

struct KeyEvent {
    std::string name; // SDL key name, e.g. "Escape", "F12", "A"
    bool down = true;
};

struct TextEvent {
    std::string text;       // committed text (UTF-8)
    bool composing = false; // IME composition in progress
};

/// The queue the backends fill and the input stage empties once a frame.
struct InputQueue {
    std::deque<PointerEvent> pointers;
    std::deque<KeyEvent> keys;
    std::deque<TextEvent> texts;
    void Clear() {
        pointers.clear();
        keys.clear();
        texts.clear();
    }
};

} // namespace vz
