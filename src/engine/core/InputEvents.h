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

/// Modifier keys held when a key went down (bits).
enum KeyModifier : unsigned { KEY_MOD_NONE = 0, KEY_MOD_SHIFT = 1, KEY_MOD_CTRL = 2, KEY_MOD_ALT = 4 };

struct KeyEvent {
    std::string name; // SDL key name, e.g. "Escape", "F12", "A"
    bool down = true;
    /// What the device said was held with it; the input stage adds what its own key order shows.
    unsigned modifiers = KEY_MOD_NONE;
};

struct TextEvent {
    std::string text;       // committed text (UTF-8)
    bool composing = false; // IME composition in progress
};

/// A turn of the wheel where the pointer is; steps, fractions from precise devices.
struct WheelEvent {
    float x = 0;
    float y = 0; // > 0: away from the user (scroll up)
};

/// The queue the backends fill and the input stage empties once a frame.
struct InputQueue {
    std::deque<PointerEvent> pointers;
    std::deque<KeyEvent> keys;
    std::deque<TextEvent> texts;
    std::deque<WheelEvent> wheels;
    void Clear() {
        pointers.clear();
        keys.clear();
        texts.clear();
        wheels.clear();
    }
};

} // namespace vz
