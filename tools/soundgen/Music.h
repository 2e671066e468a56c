// Piece descriptions, the score they compose into, and the arrangement presets behind each mood.
#pragma once

#include "Drums.h"
#include "Instruments.h"

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

enum class Mode { Major, Minor, HarmonicMinor, Dorian, Mixolydian, Lydian, Phrygian };
enum class Meter { Four, Three, SixEight };
enum class Style {
    Daily,
    Warm,
    Playful,
    Mystery,
    Tension,
    Sad,
    Title,
    Ending,
    Night,
    Lullaby,
    Eerie,
    Bright,
    Nostalgic,
    Waltz,
    Chase,
    RainAmbience,
    TownAmbience
};

/// What one music number sounds like; the catalogue holds 42 of these.
struct PieceSpec {
    int number;
    Style style;
    int tonic; // MIDI note of the key's tonic, 55..66
    Mode mode;
    double bpm; // quarter notes (dotted quarters in 6/8)
    Meter meter;
    std::string progression; // one token per bar, "a-b" splits a bar; see Harmony.cpp
    uint64_t seed;
    double minSeconds = 30.0; // the loop is the shortest whole number of progressions at least this long
};

enum class AccompPattern { None, Arpeggio, Block, Pulse, Waltz, Alberti, Broken68, Strum };
enum class BassPattern { None, Root, RootFifth, Walking, Pulse, Waltz };
enum class DrumPattern { None, Shaker, Soft, Brush, Tension, Waltz, Tick, Six8, Title, Chase };

/// Instruments and playing patterns of a mood.
struct Arrangement {
    Instrument lead;
    Instrument leadB; // lead of the contrasting phrase
    int leadOctave;   // semitones added to the lead
    Instrument accomp;
    AccompPattern accompPattern;
    bool pad;
    Instrument padInstrument;
    BassPattern bass;
    Instrument bassInstrument;
    DrumPattern drums;
    bool counterBells; // a bell line answering the melody in the contrasting phrase
    double density;    // 0 sparse .. 1 busy melody
    double swing;      // 0 straight .. 1 full triplet swing
    float reverbWet;
    double roomSize;
    bool echo;
};

Arrangement ArrangementFor(Style style);

/// One pitched note; times in eighth-note steps from the loop start.
struct ScoreNote {
    double start;
    double length;
    int midi;
    float velocity;
    Instrument instrument;
    float pan;
    float gain;
    float send; // reverb send
};

struct ScoreHit {
    double start;
    Drum drum;
    float velocity;
    float pan;
};

struct Score {
    std::vector<ScoreNote> notes;
    std::vector<ScoreHit> hits;
    int steps = 0;          // loop length in eighth-note steps
    double stepSeconds = 0; // one eighth note
};

/// The scale of `mode` as semitone offsets from the tonic.
const std::vector<int>& ScaleOf(Mode mode);

/// Builds the whole score: harmony, melody, accompaniment, bass and drums.
Score Compose(const PieceSpec& pieceSpec, const Arrangement& arrangement);

/// Renders a composed piece as one seamless loop (not yet mastered).
Stereo Perform(const Score& score, const Arrangement& arrangement, int sampleRate, uint64_t seed);

/// The 42 music numbers in order (index 0 holds number 1).
const std::vector<PieceSpec>& PieceCatalogue();

/// Renders the ambient recordings (rain street, evening town) as seamless loops of `seconds`.
Stereo RenderAmbience(Style style, double seconds, int sampleRate, uint64_t seed);

} // namespace soundgen
