#pragma once
// The balloons an object can show (the balloon command's second field): the animator flag of each kind,
// also listed in the command reference. A number past the list shows the last kind.
#include <array>

struct BalloonKind {
    const char* flag;
    const char* shows;
};

inline constexpr std::array<BalloonKind, 9> BALLOON_KINDS = {{
    {"surprised", "!"},
    {"bigSurprised", "a big ! without the balloon frame"},
    {"silence", "… (silence)"},
    {"sleep", "Zz"},
    {"talk", "a cheerful note"},
    {"sweat", "a drop of sweat"},
    {"confusion", "a spiral"},
    {"question", "?"},
    {"conceive", "an idea lights up (8, and any other number)"},
}};
