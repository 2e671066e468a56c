/*
 * Writes a looping piece as a list of notes, timed in steps of an eighth note. Compose picks a
 * length that holds whole phrases and whole chord progressions, lays out the chords once, then
 * lets melody, accompaniment, pad, bass and drums add to the same Score. The pitched parts look
 * their harmony up in those shared chord spans, which keeps them in agreement. The parts that vary
 * share one random generator, so the order of the calls in Compose matters: a new draw in one part
 * changes the parts after it.
 */
#include "DrumPatterns.h"
#include "Harmony.h"
#include "Music.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace soundgen {

namespace {

using Rhythm = std::vector<int>; // note lengths in steps; negative = rest

int BarSteps(Meter meter) {
    return meter == Meter::Four ? 8 : 6;
}

// In SixEight a beat is three steps, otherwise two: 120 bpm in Four gives 0.25 s per step, 60 bpm
// in SixEight gives 1/3 s.
double StepSeconds(const PieceSpec& pieceSpec) {
    return pieceSpec.meter == Meter::SixEight ? 60.0 / pieceSpec.bpm / 3.0 : 60.0 / pieceSpec.bpm / 2.0;
}

// Rhythm vocabularies: sparse, medium and busy bars, plus phrase-ending bars.
const std::vector<Rhythm>& Bars(Meter meter, int level) {
    // The lengths in each bar, rests included, must add up to BarSteps: {-1, 1, 2, 4} is 1 + 1 + 2
    // + 4 = 8. AddPhrase does not check this, and a wrong sum would leave a gap or spill into the
    // next bar. The tables are static, so the returned references stay valid.
    static const std::vector<std::vector<Rhythm>> four{
        {{8}, {4, 4}, {6, 2}, {-2, 6}, {4, -2, 2}, {2, 6}, {-4, 4}},
        {{2, 2, 4}, {3, 1, 4}, {2, 2, 2, 2}, {4, 2, 2}, {3, 3, 2}, {-2, 2, 2, 2}, {2, 4, 2}, {-1, 1, 2, 4}},
        {{1, 1, 2, 2, 2},
         {2, 1, 1, 2, 2},
         {1, 1, 1, 1, 2, 2},
         {3, 1, 2, 2},
         {2, 2, 1, 1, 2},
         {-1, 1, 1, 1, 2, 2}}};
    static const std::vector<std::vector<Rhythm>> three{
        {{6}, {4, 2}, {-2, 4}, {2, 4}},
        {{2, 2, 2}, {3, 1, 2}, {4, 1, 1}, {2, 4}, {-2, 2, 2}},
        {{1, 1, 2, 2}, {2, 1, 1, 2}, {1, 1, 1, 1, 2}, {3, 1, 1, 1}}};
    static const std::vector<std::vector<Rhythm>> six{
        {{6}, {3, 3}, {-3, 3}, {5, 1}},
        {{2, 1, 3}, {3, 2, 1}, {2, 1, 2, 1}, {3, 1, 1, 1}, {-1, 2, 3}},
        {{1, 1, 1, 3}, {2, 1, 1, 1, 1}, {1, 1, 1, 2, 1}}};
    const auto& table = meter == Meter::Four ? four : meter == Meter::Three ? three : six;
    return table[static_cast<size_t>(std::clamp(level, 0, 2))];
}

const std::vector<Rhythm>& CadenceBars(Meter meter) {
    static const std::vector<Rhythm> four{{2, 6}, {8}, {4, 4}, {3, 5}, {2, 2, 4}};
    static const std::vector<Rhythm> three{{6}, {2, 4}, {4, 2}};
    static const std::vector<Rhythm> six{{3, 3}, {6}, {2, 1, 3}};
    return meter == Meter::Four ? four : meter == Meter::Three ? three : six;
}

Rhythm PickBar(Meter meter, double density, Rng& rng) {
    // Density shifts the odds between sparse, medium and busy bars.
    const double r = rng.Uniform();
    // At density 0.5, r below 0.30 picks a sparse bar and r above 0.75 a busy one. At density 0
    // the upper limit is 1.05, so busy bars do not occur.
    int level = 1;
    if (r < 0.55 - 0.5 * density) {
        level = 0;
    } else if (r > 1.05 - 0.6 * density) {
        level = 2;
    }
    const auto& list = Bars(meter, level);
    return list[static_cast<size_t>(rng.Int(0, static_cast<int>(list.size()) - 1))];
}

// Scale-index space: index 0 is the tonic of octave 4, 7 the next tonic, and so on.
int PitchOf(int tonic, Mode mode, int index) {
    const auto& scale = ScaleOf(mode);
    // Rounds down for negative indexes too, where plain division would round towards zero: index
    // -1 gives octave -1 and degree 6, the scale note just below the tonic.
    const int octave = index >= 0 ? index / 7 : -((-index + 6) / 7);
    const int degree = index - octave * 7;
    return tonic + 12 * octave + scale[static_cast<size_t>(degree)];
}

// Searches scale indexes lo to hi for the chord note closest to index. On a tie the lower one
// wins, because only a smaller distance replaces it. With no chord note in range, index is merely
// clamped.
int NearestChordTone(int tonic, Mode mode, const Chord& chord, int index, int lo, int hi) {
    int best = std::clamp(index, lo, hi);
    int bestDist = 1000;
    for (int i = lo; i <= hi; ++i) {
        if (chord.Contains(PitchOf(tonic, mode, i) - tonic) && std::abs(i - index) < bestDist) {
            best = i;
            bestDist = std::abs(i - index);
        }
    }
    return best;
}

// A melodic idea without fixed pitches, so AddPhrase can realise it again at another height and
// over other chords.
struct Motif {
    std::vector<Rhythm> rhythm; // four bars
    std::vector<int> moves;     // scale steps between successive notes
};

Motif MakeMotif(Meter meter, double density, Rng& rng) {
    Motif m;
    const Rhythm a = PickBar(meter, density, rng);
    const Rhythm b = PickBar(meter, density, rng);
    const auto& cad = CadenceBars(meter);
    m.rhythm = {a, b, rng.Chance(0.6) ? a : PickBar(meter, density, rng),
                cad[static_cast<size_t>(rng.Int(0, static_cast<int>(cad.size()) - 1))]};
    // Repeated entries act as weights: 8 of the 17 are single steps. Each upward move has an equal
    // downward one, so the contour has no built-in drift.
    static const std::vector<int> steps{-1, -1, -1, -1, 1, 1, 1, 1, -2, 2, -2, 2, 0, 3, -3, 4, -4};
    for (int i = 0; i < 40; ++i) {
        m.moves.push_back(steps[static_cast<size_t>(rng.Int(0, static_cast<int>(steps.size()) - 1))]);
    }
    return m;
}

// Holds references, so the objects Compose passes in must outlive it.
struct MelodyContext {
    const PieceSpec& pieceSpec;
    const Arrangement& arr;
    const std::vector<ChordSpan>& chords;
    int barSteps;
    Score& score;
    Rng& rng;
};

bool StrongStep(Meter meter, int stepInBar) {
    switch (meter) {
    case Meter::Four:
        return stepInBar % 4 == 0;
    case Meter::Three:
        return stepInBar % 2 == 0;
    case Meter::SixEight:
        return stepInBar % 3 == 0;
    }
    return false;
}

// Realises one 4-bar phrase from a motif; `lift` raises the contour, `final` closes on the chord root.
void AddPhrase(MelodyContext& c, const Motif& motif, int firstBar, int lift, Instrument lead,
               bool answerBells) {
    // lift moves the starting note by its full value but the range by half, rounded down: lift 3
    // starts at index 7 in 0..11, lift 0 at index 4 in -1..10.
    const int lo = -1 + lift / 2, hi = 10 + lift / 2;
    int cur = 4 + lift;
    size_t move = 0;
    for (int bar = 0; bar < 4; ++bar) {
        const Rhythm& rhythm = motif.rhythm[static_cast<size_t>(bar)];
        int pos = 0;
        for (size_t k = 0; k < rhythm.size(); ++k) {
            const int len = std::abs(rhythm[k]);
            const int start = (firstBar + bar) * c.barSteps + pos;
            // Advances before the rest test, so a rest still takes up its time but uses no move.
            pos += len;
            if (rhythm[k] < 0) {
                continue;
            }
            const Chord& chord = ChordAt(c.chords, start);
            int next = cur + motif.moves[move++ % motif.moves.size()];
            // Lean back towards the middle of the range so lines do not drift away.
            if (next > hi - 1 && c.rng.Chance(0.7)) {
                next -= 2;
            } else if (next < lo + 1 && c.rng.Chance(0.7)) {
                next += 2;
            }
            next = std::clamp(next, lo, hi);
            const bool last = bar == 3 && k + 1 == rhythm.size();
            // Strong, long and phrase-ending notes are pulled onto the chord; the short ones
            // between them may stay any scale note. cur takes the corrected value, so the next
            // move starts from the note really played.
            if (StrongStep(c.pieceSpec.meter, start % c.barSteps) || len >= 3 || last) {
                next = NearestChordTone(c.pieceSpec.tonic, c.pieceSpec.mode, chord, next, lo, hi);
            }
            cur = next;
            const float vel = (StrongStep(c.pieceSpec.meter, start % c.barSteps) ? 0.78f : 0.62f) +
                              static_cast<float>(c.rng.Range(-0.06, 0.06));
            const double hold = len * (c.arr.density > 0.6 ? 0.85 : 0.95);
            c.score.notes.push_back({static_cast<double>(start), hold,
                                     PitchOf(c.pieceSpec.tonic, c.pieceSpec.mode, cur) + c.arr.leadOctave,
                                     vel, lead, 0.08f, 1.0f, 0.35f});
        }
        if (answerBells && (bar == 1 || bar == 3)) {
            // A short bell answer in the gap at the end of the bar.
            const int start = (firstBar + bar) * c.barSteps + c.barSteps - 2;
            const Chord& chord = ChordAt(c.chords, start);
            const int idx = NearestChordTone(c.pieceSpec.tonic, c.pieceSpec.mode, chord, cur + 3, 2, 11);
            c.score.notes.push_back({static_cast<double>(start), 1.0,
                                     PitchOf(c.pieceSpec.tonic, c.pieceSpec.mode, idx) + 12, 0.45f,
                                     Instrument::Bell, 0.45f, 0.5f, 0.55f});
            c.score.notes.push_back({static_cast<double>(start + 1), 1.0,
                                     PitchOf(c.pieceSpec.tonic, c.pieceSpec.mode, idx - 2) + 12, 0.4f,
                                     Instrument::Bell, 0.45f, 0.5f, 0.55f});
        }
    }
}

void AddMelody(MelodyContext& c, int bars) {
    const int phrases = bars / 4;
    const Motif a = MakeMotif(c.pieceSpec.meter, c.arr.density, c.rng);
    Motif a2 = a;
    const auto& cad = CadenceBars(c.pieceSpec.meter);
    a2.rhythm[3] = cad[static_cast<size_t>(c.rng.Int(0, static_cast<int>(cad.size()) - 1))];
    const Motif b = MakeMotif(c.pieceSpec.meter, std::min(1.0, c.arr.density + 0.1), c.rng);
    // A long loop gets a second contrasting phrase and a raised return, so it does not sound like
    // the short form played twice.
    const Motif d = MakeMotif(c.pieceSpec.meter, std::min(1.0, c.arr.density + 0.2), c.rng);
    static const char plan[] = {'A', 'a', 'B', 'a'};
    for (int p = 0; p < phrases; ++p) {
        // Three phrases run A B a, other counts cycle through A a B a. From eight phrases on,
        // every second group of four uses motif d for its B and starts its A one scale step
        // higher.
        const char kind = phrases == 3 && p == 2 ? 'a' : (phrases == 3 && p == 1 ? 'B' : plan[p % 4]);
        const bool second = phrases >= 8 && (p / 4) % 2 == 1;
        if (kind == 'B') {
            AddPhrase(c, second ? d : b, p * 4, second ? 3 : 2, c.arr.leadB, c.arr.counterBells);
        } else {
            AddPhrase(c, kind == 'A' ? a : a2, p * 4, second && kind == 'A' ? 1 : 0, c.arr.lead, false);
        }
    }
}

// Shifts each chord note by octaves until it is within 6 semitones of center: with tonic 60 and
// center 55, tone 7 goes from 67 to 55. Chords thus stay in one register, but the lowest note need
// not be the root.
std::vector<int> Voicing(int tonic, const Chord& chord, int center) {
    std::vector<int> out;
    for (int t : chord.tones) {
        int p = tonic + t;
        while (p < center - 6) {
            p += 12;
        }
        while (p > center + 6) {
            p -= 12;
        }
        out.push_back(p);
    }
    std::sort(out.begin(), out.end());
    return out;
}

void AddAccompaniment(const PieceSpec& pieceSpec, const Arrangement& arr,
                      const std::vector<ChordSpan>& chords, int bars, int barSteps, Score& score, Rng& rng) {
    const Instrument inst = arr.accomp;
    auto note = [&](double start, double len, int midi, float vel, float pan) {
        score.notes.push_back(
            {start, len, midi, vel * static_cast<float>(rng.Range(0.9, 1.0)), inst, pan, 0.55f, 0.3f});
    };
    const int base = pieceSpec.tonic - 12;
    for (int bar = 0; bar < bars; ++bar) {
        const int b0 = bar * barSteps;
        for (int s = 0; s < barSteps; ++s) {
            const Chord& ch = ChordAt(chords, b0 + s);
            // The third and fifth are built as distances above this root, so the chord keeps its
            // shape when the root is folded into one octave.
            const int r = base + ch.Root() % 12;
            const int third = r + (ch.tones[1] - ch.tones[0]);
            const int fifth = r + (ch.tones[2] - ch.tones[0]);
            // Compares addresses, not contents: ChordAt must return the chord stored in the span,
            // and a new span counts as a change even with the same chord. At s == 0 the lookup one
            // step back is skipped.
            const bool chordStart = s == 0 || &ChordAt(chords, b0 + s - 1) != &ch;
            switch (arr.accompPattern) {
            case AccompPattern::None:
                break;
            case AccompPattern::Arpeggio: {
                static const int four[] = {0, 2, 3, 4, 5, 4, 3, 2};
                static const int three[] = {0, 2, 4, 5, 4, 2};
                const int idx = barSteps == 8 ? four[s] : three[s];
                const int tones[] = {r, third, fifth, r + 12, third + 12, fifth + 12};
                note(b0 + s, 3.0, tones[idx], s == 0 ? 0.75f : 0.55f, s % 2 == 0 ? -0.35f : -0.15f);
                break;
            }
            case AccompPattern::Broken68: {
                static const int six[] = {0, 2, 3, 4, 3, 2};
                const int tones[] = {r, third, fifth, r + 12, third + 12};
                note(b0 + s, 2.5, tones[six[s % 6]], s % 3 == 0 ? 0.7f : 0.5f, -0.3f);
                break;
            }
            case AccompPattern::Alberti: {
                static const int alb[] = {0, 2, 1, 2};
                const int tones[] = {r + 12, third + 12, fifth + 12};
                note(b0 + s, 1.2, tones[alb[s % 4]], s % 4 == 0 ? 0.6f : 0.45f, -0.3f);
                break;
            }
            case AccompPattern::Block:
                if (chordStart || s == barSteps / 2) {
                    const int len = s == 0 && barSteps == 6 ? 6 : std::max(2, barSteps / 2);
                    for (int p : Voicing(pieceSpec.tonic, ch, pieceSpec.tonic - 2)) {
                        note(b0 + s, len - 0.2, p, s == 0 ? 0.6f : 0.5f, -0.25f);
                    }
                }
                break;
            case AccompPattern::Pulse:
                for (int p : Voicing(pieceSpec.tonic, ch, pieceSpec.tonic - 3)) {
                    note(b0 + s, 0.7, p, s % 2 == 0 ? 0.55f : 0.4f, -0.25f);
                }
                break;
            case AccompPattern::Waltz:
                // Leaves the first beat free for the bass, whose Waltz pattern plays there.
                if (s == 2 || s == 4) {
                    for (int p : Voicing(pieceSpec.tonic, ch, pieceSpec.tonic)) {
                        note(b0 + s, 1.4, p, 0.45f, -0.25f);
                    }
                }
                break;
            case AccompPattern::Strum:
                if (s == 0 || s == 3 || s == 4 || s == 6) {
                    // Only step 3 is an up stroke. Down strokes run from the low root upwards, up
                    // strokes the other way, each note 0.06 step after the one before.
                    const bool down = s % 2 == 0;
                    auto v = Voicing(pieceSpec.tonic, ch, pieceSpec.tonic - 5);
                    v.insert(v.begin(), r);
                    for (size_t k = 0; k < v.size(); ++k) {
                        const size_t idx = down ? k : v.size() - 1 - k;
                        note(b0 + s + 0.06 * static_cast<double>(k), down ? 2.5 : 1.0, v[idx],
                             down ? 0.6f : 0.4f, -0.3f + 0.1f * static_cast<float>(k));
                    }
                }
                break;
            }
        }
    }
}

void AddPad(const PieceSpec& pieceSpec, const Arrangement& arr, const std::vector<ChordSpan>& chords,
            Score& score) {
    for (const auto& span : chords) {
        const auto v = Voicing(pieceSpec.tonic, span.chord, pieceSpec.tonic - 5);
        float pan = -0.5f;
        for (int p : v) {
            score.notes.push_back({static_cast<double>(span.start), span.length - 0.1, p, 0.6f,
                                   arr.padInstrument, pan, 0.32f, 0.6f});
            pan = -pan;
        }
    }
}

void AddBass(const PieceSpec& pieceSpec, const Arrangement& arr, const std::vector<ChordSpan>& chords,
             int barSteps, Score& score, Rng& rng) {
    // Folds the note into 36..47. The second + 12 and % 12 handle a negative remainder: tonic 30
    // with semitone 0 gives -6, then 6, so 42.
    auto bassPitch = [&](int semitone) { return 36 + ((pieceSpec.tonic + semitone - 36) % 12 + 12) % 12; };
    auto note = [&](double start, double len, int midi, float vel) {
        score.notes.push_back({start, len, midi, vel * static_cast<float>(rng.Range(0.9, 1.0)),
                               arr.bassInstrument, 0.0f, 0.8f, 0.05f});
    };
    for (size_t i = 0; i < chords.size(); ++i) {
        const auto& span = chords[i];
        const int root = bassPitch(span.chord.Root());
        const int fifth = root + (span.chord.tones[2] - span.chord.tones[0]);
        const int nextRoot = bassPitch(chords[(i + 1) % chords.size()].chord.Root());
        const double s0 = span.start;
        switch (arr.bass) {
        case BassPattern::None:
            break;
        case BassPattern::Root:
            note(s0, span.length - 0.3, root, 0.7f);
            break;
        case BassPattern::RootFifth:
            if (span.length >= 6) {
                // Six steps split into 4 + 2, longer spans in half. A fifth above 50 drops an
                // octave to stay low: root 45 with a fifth of 7 semitones gives 52, played as 40.
                const int half = span.length == 6 ? 4 : span.length / 2;
                note(s0, half - 0.3, root, 0.75f);
                note(s0 + half, span.length - half - 0.3, fifth > 50 ? fifth - 12 : fifth, 0.6f);
            } else {
                note(s0, span.length - 0.3, root, 0.7f);
            }
            break;
        case BassPattern::Walking:
            for (int s = 0; s < span.length; s += 2) {
                int p = root;
                // The last note of the span is a semitone above or below the next root, to lead
                // into it. A span of eight steps runs root, third, fifth, approach note.
                if (s + 2 >= span.length) {
                    p = nextRoot + (rng.Chance(0.5) ? 1 : -1);
                } else if (s > 0) {
                    p = s == 2 ? root + (span.chord.tones[1] - span.chord.tones[0]) : fifth;
                }
                note(s0 + s, 1.8, p, s == 0 ? 0.75f : 0.6f);
            }
            break;
        case BassPattern::Pulse:
            for (int s = 0; s < span.length; ++s) {
                note(s0 + s, 0.8, root, s % 2 == 0 ? 0.7f : 0.5f);
            }
            break;
        case BassPattern::Waltz:
            for (int s = 0; s < span.length; s += barSteps) {
                note(s0 + s, 1.8, root, 0.7f);
            }
            break;
        }
    }
}

} // namespace

Score Compose(const PieceSpec& pieceSpec, const Arrangement& arr) {
    Score score;
    const int barSteps = BarSteps(pieceSpec.meter);
    score.stepSeconds = StepSeconds(pieceSpec);
    const double barSeconds = barSteps * score.stepSeconds;
    const int progBars = ProgressionBars(pieceSpec.progression);
    // The loop must hold whole progressions and whole four-bar phrases: a 6-bar progression gives
    // a unit of 12.
    const int unit = std::lcm(4, progBars);
    int bars = unit;
    // With 2 s bars, a unit of 4 and minSeconds 20, bars goes 4, 8, 12 and stops at 24 s. A
    // progression length of 0 would make unit 0 and the loop endless.
    while (bars * barSeconds < pieceSpec.minSeconds + 0.05) {
        bars += unit;
    }
    score.steps = bars * barSteps;
    const auto chords = LayOutProgression(pieceSpec.progression, pieceSpec.mode, bars, barSteps);
    Rng rng(pieceSpec.seed);
    MelodyContext ctx{pieceSpec, arr, chords, barSteps, score, rng};
    // The melody draws first, so a different accompaniment pattern leaves it unchanged. AddPad
    // draws nothing, so switching it on or off does not disturb the draws for bass and drums.
    AddMelody(ctx, bars);
    AddAccompaniment(pieceSpec, arr, chords, bars, barSteps, score, rng);
    if (arr.pad) {
        AddPad(pieceSpec, arr, chords, score);
    }
    AddBass(pieceSpec, arr, chords, barSteps, score, rng);
    AddDrumPattern(score, arr.drums, bars, barSteps, rng);
    return score;
}

} // namespace soundgen
