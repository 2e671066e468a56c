#pragma once
// The one UI element that receives typed text, and the switch of the platform's text input (which
// opens the on-screen keyboard or the IME candidate window near the field).
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace vz {

class ITextInputReceiver {
public:
    virtual ~ITextInputReceiver() = default;
    /// Committed text (typed characters, or an IME composition the player accepted).
    virtual void OnTextInput(const std::string& utf8) = 0;
    /// The IME's text being composed; empty when the composition ends.
    virtual void OnComposition(const std::string& utf8) = 0;
    /// A key pressed while focused, by SDL key name ("Backspace", "Left", "Return").
    virtual void OnKey(const std::string& name) = 0;
    virtual void OnFocusLost() = 0;
    /// Screen pixels (origin lower left) where the text is typed, for placing the IME window.
    virtual Rect InputArea() const = 0;
};

namespace TextInputFocus {

/// The platform switch: on with the input area (screen pixels, origin top left), or off.
using Backend = std::function<void(bool on, const Rect& topLeftArea)>;
void SetBackend(Backend backend);

/// Focuses `receiver` (the previous one loses focus); null clears.
void Set(ITextInputReceiver* receiver);
ITextInputReceiver* Current();
/// Clears the focus only if `receiver` has it.
void Release(ITextInputReceiver* receiver);

} // namespace TextInputFocus
} // namespace vz
