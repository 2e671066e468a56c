// Chord symbols of the piece descriptions and the chord in force at each step.
#pragma once

#include "Music.h"

#include <string>
#include <vector>

namespace soundgen {

/// A chord as semitone offsets from the key's tonic; tones[0] is the root.
struct Chord {
    std::vector<int> tones;
    int Root() const { return tones.front(); }
    bool Contains(int semitone) const;
};

/// One chord span of the loop, in eighth-note steps.
struct ChordSpan {
    int start;
    int length;
    Chord chord;
};

/// Parses a token: scale degree 1-7, optional leading 'b' (flattened major chord), then any of 'M' (major
/// triad), 'm' (minor triad), '7' (seventh), 's' (suspended fourth), '9' (added ninth). Throws on bad input.
Chord ParseChord(const std::string& token, Mode mode);

/// Lays the progression over `bars` bars of `barSteps` steps, repeating it as needed.
std::vector<ChordSpan> LayOutProgression(const std::string& progression, Mode mode, int bars, int barSteps);

/// Number of bars in one pass of the progression.
int ProgressionBars(const std::string& progression);

const Chord& ChordAt(const std::vector<ChordSpan>& spans, double step);

} // namespace soundgen
