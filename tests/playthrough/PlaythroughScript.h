#pragma once
// Builds a headless input script from play steps: taps on map cells and on the menu's buttons, waits,
// and state dumps named after the step they close, so a failing check can say where the play went wrong.
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

namespace playthrough {

// The window the script is written for; taps are in its pixels, origin top left.
constexpr int SCREEN_W = 1280;
constexpr int SCREEN_H = 720;

struct ScreenPoint {
    int x;
    int y;
};

// The tap that selects the cell (a, b) away from the player, with the camera centred on the player and
// showing ten cell steps of height: one step is H / 10 pixels down and 1.72 times that sideways, and the
// cell offset is (round(dx - dy), round(-(dx + dy))) of the touch's offset in steps (y up).
inline ScreenPoint CellTap(int a, int b) {
    const double u = SCREEN_H / 10;
    const double dx = (a - b) / 2.0;
    const double dyUp = -(a + b) / 2.0;
    return {static_cast<int>(std::lround(SCREEN_W / 2 + dx * u * 1.72)),
            static_cast<int>(std::lround(SCREEN_H / 2 - dyUp * u))};
}

// Centres of the in-game menu's buttons at the reference resolution 1280 x 720 (scale 1), from the
// rectangles of Prefabs/UI/MenuCanvas: the menu button is 112 px square, 20 px in from the top right
// corner; the slide panel is 420 x 372 px at the top right corner with the save and load buttons
// (68 px high) 164 and 88 px above its bottom edge, over the way back to the title; the slot panel sits 210
// px left of the centre and slot i in its 2 x 4 grid of 380 x 104 buttons at x = -200 / +200 from the panel's
// centre and y = 148, 24, -100, -224 (up), slots 0 to 3 on the left; the check dialog is 720 x 340 in the
// middle with its OK button (220 x 84) 140 px left of centre, 40 px above the dialog's bottom edge.
inline ScreenPoint MenuButton() {
    return {SCREEN_W - 20 - 56, 20 + 56};
}
inline ScreenPoint SaveButton() {
    return {SCREEN_W - 210, 372 - 164 - 34};
}
inline ScreenPoint LoadButton() {
    return {SCREEN_W - 210, 372 - 88 - 34};
}
inline ScreenPoint SlotButton(int slot) {
    static constexpr int rowsUp[4] = {148, 24, -100, -224};
    return {SCREEN_W / 2 - 210 + (slot < 4 ? -200 : 200), SCREEN_H / 2 - rowsUp[slot % 4]};
}
inline ScreenPoint OkButton() {
    return {SCREEN_W / 2 - 140, SCREEN_H / 2 + 170 - 40 - 42};
}

// Floor buttons of the lift's panel (360 x 600 in the middle of the screen): B1, 1, 4, 5 and 6 sit at
// 440, 340, 240, 140 and 40 px below its top edge, 88 px tall, in one column.
inline ScreenPoint FloorButton(const std::string& floor) {
    const int top = SCREEN_H / 2 - 300;
    const int below = floor == "B1" ? 440 : floor == "1" ? 340 : floor == "4" ? 240 : floor == "5" ? 140 : 40;
    return {SCREEN_W / 2, top + below + 44};
}
// The chapter-break save offer: a 720 x 340 dialog, its decline button (220 x 84) 140 px right of centre.
inline ScreenPoint DeclineButton() {
    return {SCREEN_W / 2 + 140, SCREEN_H / 2 + 170 - 40 - 42};
}

// Answer i of a choice of n: 640 x 64 buttons 76 px apart, stacked up from the bottom of a panel whose
// bottom edge is 282 px above the screen's, the last answer lowest.
inline ScreenPoint ChoiceAnswer(int i, int n) {
    return {SCREEN_W / 2, SCREEN_H - 282 - 32 - 76 * (n - 1 - i)};
}

// The title's new-game button: the first of the three menu buttons at the right (at 1280 x 720).
inline ScreenPoint TitleNewGame() {
    return {972, 305};
}

class Script {
public:
    /// Without `screenshots`, Screenshot steps are left out of the script (a play that takes no pictures).
    explicit Script(std::filesystem::path dumpDir, bool screenshots = true)
        : dumpDir_(std::move(dumpDir)), screenshots_(screenshots) {}

    Script& Wait(double seconds) {
        text_ << "wait " << seconds << "\n";
        return *this;
    }
    Script& Tap(ScreenPoint p) {
        text_ << "tap " << p.x << " " << p.y << "\n";
        return *this;
    }
    // Taps the player's own cell `times` times, `seconds` apart. During an event each tap completes or
    // turns a talk page; without one it walks nowhere, so spare taps are harmless.
    Script& TapThrough(int times, double seconds) {
        for (int i = 0; i < times; ++i) {
            Tap(CellTap(0, 0)).Wait(seconds);
        }
        return *this;
    }
    // As TapThrough, at another point (where a tap on the player's cell would take a choice's answer).
    Script& TapThroughAt(ScreenPoint p, int times, double seconds) {
        for (int i = 0; i < times; ++i) {
            Tap(p).Wait(seconds);
        }
        return *this;
    }
    // Taps the cell (a, b) away from the player and lets `seconds` pass (a walk, a walk into a door).
    Script& Walk(int a, int b, double seconds) { return Tap(CellTap(a, b)).Wait(seconds); }
    // As Walk, tapping `dx` pixels beside the cell's middle (still inside the cell for |dx| < 60): where
    // the picture of someone standing in front covers the middle, a tap there would be theirs.
    Script& WalkBeside(int a, int b, int dx, double seconds) {
        const ScreenPoint p = CellTap(a, b);
        return Tap({p.x + dx, p.y}).Wait(seconds);
    }
    Script& Dump(const std::string& step) {
        text_ << "dump " << DumpFile(step).string() << "\n";
        return *this;
    }
    Script& Screenshot(const std::string& step) {
        if (!screenshots_) {
            return *this;
        }
        text_ << "screenshot " << (dumpDir_ / (step + ".png")).string() << "\n";
        return *this;
    }

    std::filesystem::path DumpFile(const std::string& step) const { return dumpDir_ / (step + ".json"); }
    std::string Text() const { return text_.str(); }

private:
    std::filesystem::path dumpDir_;
    bool screenshots_;
    std::ostringstream text_;
};

} // namespace playthrough
