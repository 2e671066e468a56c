/*
 * Plays a list of parsed script commands against the engine, turning each into input followed by
 * the frames that let the game react to it. Pointer, wheel, key and text commands are pushed
 * straight into the engine's input queues, while pad commands go through the virtual gamepad that
 * the input module owns. Nothing moves between commands except through Frame, so the script alone
 * decides how much game time passes. Run ends early, still as a success, when the program asks to
 * quit, and ends as a failure at the first command that cannot be carried out, leaving the reason
 * in error_.
 */
#include "engine/headless/HeadlessRunner.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/input/Gamepads.h"
#include "engine/input/InputModule.h"
#include "engine/scene/Engine.h"

namespace vz {

namespace {
// The four-iterator std::equal also compares lengths, so a mere prefix does not match. The casts
// to unsigned char are needed because std::tolower is undefined for negative char values.
bool SameKey(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}
} // namespace

void HeadlessRunner::Frame() {
    if (beforeFrame) {
        beforeFrame();
    }
    engine_.Step(kStep);
}

bool HeadlessRunner::WriteDump(const std::filesystem::path& file) {
    // With an error code create_directories does not throw; if the folder could not be made,
    // opening the file fails below and reports it.
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        Log::Error("cannot write the state dump to {}", file.string());
        return false;
    }
    // The replace handler puts U+FFFD in place of invalid UTF-8; the default handler would throw
    // in the middle of the dump.
    out << StateDump::Collect().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    return static_cast<bool>(out);
}

// Carries out one pad command and steps the engine so the change can be heard: two frames for Pad,
// one for the others. False, without a further frame, when there are no pads or the virtual pad
// refuses.
bool HeadlessRunner::Gamepad(const ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    Gamepads* pads = InputModule::Pads();
    if (pads == nullptr) {
        return false;
    }
    switch (c.kind) {
    case Kind::Pad:
        if (!pads->SetVirtualButton(c.text, true)) {
            return false;
        }
        // The press needs a frame of its own before the release; the frame after the switch then
        // shows the release.
        Frame();
        pads->SetVirtualButton(c.text, false);
        break;
    case Kind::PadDown:
    case Kind::PadUp:
        if (!pads->SetVirtualButton(c.text, c.kind == Kind::PadDown)) {
            return false;
        }
        break;
    case Kind::Stick:
        if (!pads->SetVirtualStick(c.x, c.y)) {
            return false;
        }
        break;
    case Kind::Unplug:
        if (!pads->DetachVirtual()) {
            return false;
        }
        break;
    default:
        return false;
    }
    Frame();
    return true;
}

bool HeadlessRunner::Run(const std::vector<ScriptCommand>& commands) {
    using Kind = ScriptCommand::Kind;
    for (const ScriptCommand& c : commands) {
        // Asked before every command and, inside a wait, before every frame, so a long wait does
        // not outlive a quit.
        if (Stopped()) {
            return true;
        }
        auto& input = engine_.input();
        switch (c.kind) {
        case Kind::Wait: {
            // Rounds up to whole frames: 0.01 s is 0.6 of a step and takes 1 frame, 1.5 s takes
            // 90. The small subtraction keeps a rounding error just above 90 from adding a 91st
            // frame, and a wait of 0 runs none.
            const auto frames = static_cast<long>(std::ceil(c.seconds / kStep - 1e-6));
            for (long i = 0; i < frames && !Stopped(); ++i) {
                Frame();
            }
            break;
        }
        // Press and release go in separate frames, so the game sees the pointer held for one step.
        case Kind::Tap:
            input.pointers.push_back({PointerPhase::Press, c.x, c.y});
            Frame();
            input.pointers.push_back({PointerPhase::Release, c.x, c.y});
            Frame();
            break;
        case Kind::Press:
        case Kind::Release:
            input.pointers.push_back(
                {c.kind == Kind::Press ? PointerPhase::Press : PointerPhase::Release, c.x, c.y});
            Frame();
            break;
        case Kind::Key:
            // A wheel step scrolls what lies under the pointer as well, as a window's wheel does.
            if (SameKey(c.text, "Wheel Up")) {
                input.wheels.push_back({0, 1});
            } else if (SameKey(c.text, "Wheel Down")) {
                input.wheels.push_back({0, -1});
            }
            // The wheel names are sent as key events too, so bindings to them work beside the
            // scrolling.
            input.keys.push_back({c.text, true});
            Frame();
            input.keys.push_back({c.text, false});
            Frame();
            break;
        case Kind::KeyDown:
        case Kind::KeyUp:
            input.keys.push_back({c.text, c.kind == Kind::KeyDown});
            Frame();
            break;
        case Kind::Text:
            // Typed text goes to the focused text field, as the platform's text input would send it.
            input.texts.push_back({c.text, false});
            Frame();
            break;
        case Kind::Screenshot:
            // An unset screenshot function counts as a failure, so a script that asks for pictures
            // cannot pass without them.
            if (!screenshot || !screenshot(c.text)) {
                error_ = "line " + std::to_string(c.line) + ": screenshot " + c.text + " could not be taken";
                return false;
            }
            break;
        case Kind::Dump:
            if (!WriteDump(c.text)) {
                error_ = "line " + std::to_string(c.line) + ": cannot write " + c.text;
                return false;
            }
            break;
        case Kind::Quit:
            return true;
        case Kind::Pad:
        case Kind::PadDown:
        case Kind::PadUp:
        case Kind::Stick:
        case Kind::Unplug:
            if (!Gamepad(c)) {
                error_ = "line " + std::to_string(c.line) + ": the virtual gamepad cannot " +
                         (c.kind == Kind::Unplug ? "be unplugged: none is attached" : "do '" + c.text + "'");
                return false;
            }
            break;
        }
    }
    return true;
}

} // namespace vz
