#pragma once
// One step of a scripted step list: "kind:delay:..." with "." as the decimal mark.
#include "map/Point2.h"

#include <optional>
#include <string_view>

struct StepCommand {
    enum class Kind { Walk = 0, Remove = 1, Turn = 2, Balloon = 3 };

    Kind kind = Kind::Walk;
    double delay = 0;
    // Walk: the goal, the neighbour order, an optional speed, and whether the facing is kept.
    Point2 cell;
    bool rivers = false;
    std::optional<float> speed;
    bool keepFacing = false;
    // Turn.
    int facing = 0;
    // Balloon.
    int balloonKind = 0;
    float balloonSeconds = 0;

    /// The step of `text` (trimmed); nullopt for an unknown kind or fields that do not parse.
    static std::optional<StepCommand> Parse(std::string_view text);
};
