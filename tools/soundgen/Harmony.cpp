/*
 * Turns a chord progression written as text into timed chords, given as semitones above the key's
 * tonic. LayOutProgression splits the text into bar tokens, splits a token at '-' when several
 * chords share the bar, and has ParseChord build each chord from the scale of the mode. The
 * resulting spans are in time order and without gaps, which ChordAt relies on when it looks up a
 * step. Malformed or empty text ends in std::invalid_argument.
 */
#include "Harmony.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace soundgen {

// Each scale must have seven entries, because ParseChord wraps its degrees by 7. The final return
// serves values outside the enumeration.
const std::vector<int>& ScaleOf(Mode mode) {
    static const std::vector<int> major{0, 2, 4, 5, 7, 9, 11};
    static const std::vector<int> minor{0, 2, 3, 5, 7, 8, 10};
    static const std::vector<int> harmonic{0, 2, 3, 5, 7, 8, 11};
    static const std::vector<int> dorian{0, 2, 3, 5, 7, 9, 10};
    static const std::vector<int> mixolydian{0, 2, 4, 5, 7, 9, 10};
    static const std::vector<int> lydian{0, 2, 4, 6, 7, 9, 11};
    static const std::vector<int> phrygian{0, 1, 3, 5, 7, 8, 10};
    switch (mode) {
    case Mode::Major:
        return major;
    case Mode::Minor:
        return minor;
    case Mode::HarmonicMinor:
        return harmonic;
    case Mode::Dorian:
        return dorian;
    case Mode::Mixolydian:
        return mixolydian;
    case Mode::Lydian:
        return lydian;
    case Mode::Phrygian:
        return phrygian;
    }
    return major;
}

bool Chord::Contains(int semitone) const {
    // The second modulo is for negative input: -1 % 12 is -1 in C++, and adding 12 gives pitch
    // class 11.
    const int pc = ((semitone % 12) + 12) % 12;
    return std::any_of(tones.begin(), tones.end(), [pc](int t) { return ((t % 12) + 12) % 12 == pc; });
}

Chord ParseChord(const std::string& token, Mode mode) {
    const auto& scale = ScaleOf(mode);
    size_t i = 0;
    bool flat = false;
    if (i < token.size() && token[i] == 'b') {
        flat = true;
        ++i;
    }
    if (i >= token.size() || token[i] < '1' || token[i] > '7') {
        throw std::invalid_argument("bad chord token '" + token + "'");
    }
    const int degree = token[i] - '1';
    ++i;
    // Degrees past the seventh wrap into the next octave. For "5" in Major the root is 7 and the
    // fifth is scaleTone(8) = 2 + 12 = 14, so the tones are 7, 11, 14.
    auto scaleTone = [&](int d) { return scale[static_cast<size_t>(d % 7)] + 12 * (d / 7); };
    const int root = flat ? scaleTone(degree) - 1 : scaleTone(degree);
    int third = scaleTone(degree + 2) - scaleTone(degree);
    int fifth = scaleTone(degree + 4) - scaleTone(degree);
    int seventh = scaleTone(degree + 6) - scaleTone(degree);
    // A lowered root is outside the scale, so its intervals are fixed instead of taken from the
    // mode: "b7" in Major gives 10, 14, 17.
    if (flat) {
        third = 4, fifth = 7, seventh = 10;
    }
    bool addSeventh = false, sus = false, addNinth = false;
    for (; i < token.size(); ++i) {
        switch (token[i]) {
        case 'M':
            // This also sets a minor seventh: in Major, "17" ends on 11 but "1M7" on 10. If both
            // 'M' and 'm' appear, the later one wins.
            third = 4, fifth = 7, seventh = 10;
            break;
        case 'm':
            third = 3, fifth = 7, seventh = 10;
            break;
        case '7':
            addSeventh = true;
            break;
        case 's':
            sus = true;
            break;
        case '9':
            addNinth = true;
            break;
        default:
            throw std::invalid_argument("bad chord token '" + token + "'");
        }
    }
    Chord chord;
    chord.tones = {root, root + (sus ? 5 : third), root + fifth};
    if (addSeventh) {
        chord.tones.push_back(root + seventh);
    }
    if (addNinth) {
        chord.tones.push_back(root + 14);
    }
    return chord;
}

namespace {

std::vector<std::string> Tokens(const std::string& progression) {
    std::istringstream in(progression);
    std::vector<std::string> out;
    for (std::string t; in >> t;) {
        out.push_back(t);
    }
    // Guarantees at least one token, so LayOutProgression can take the bar number modulo the
    // count.
    if (out.empty()) {
        throw std::invalid_argument("empty progression");
    }
    return out;
}

} // namespace

int ProgressionBars(const std::string& progression) {
    return static_cast<int>(Tokens(progression).size());
}

std::vector<ChordSpan> LayOutProgression(const std::string& progression, Mode mode, int bars, int barSteps) {
    const auto tokens = Tokens(progression);
    std::vector<ChordSpan> spans;
    for (int bar = 0; bar < bars; ++bar) {
        const std::string& token = tokens[static_cast<size_t>(bar) % tokens.size()];
        std::vector<std::string> parts;
        std::stringstream in(token);
        for (std::string p; std::getline(in, p, '-');) {
            parts.push_back(p);
        }
        const int each = barSteps / static_cast<int>(parts.size());
        for (size_t k = 0; k < parts.size(); ++k) {
            const int start = bar * barSteps + static_cast<int>(k) * each;
            // The last chord takes the remainder of the division, so the bar is filled exactly: 8
            // steps over three chords become 2, 2 and 4.
            const int len = k + 1 == parts.size() ? barSteps - static_cast<int>(k) * each : each;
            spans.push_back({start, len, ParseChord(parts[k], mode)});
        }
    }
    return spans;
}

// Takes the first span that ends after step, so steps before the loop get the first chord and
// steps past it the last. The spans must not be empty, and must outlive the returned reference.
const Chord& ChordAt(const std::vector<ChordSpan>& spans, double step) {
    for (const auto& s : spans) {
        if (step < s.start + s.length) {
            return s.chord;
        }
    }
    return spans.back().chord;
}

} // namespace soundgen
