/*
 * Synthesizes seventeen short sound cues in code, each as one vector of float samples, and stores
 * their renderers under string keys in the caller's map. A renderer layers tones, sweeps and
 * filtered noise into a buffer at times given in seconds and, except for TalkTouch, passes the
 * result through Room. Several draw from the Rng passed in; the draws form one sequence, so
 * adding, dropping or reordering one changes the random values after it.
 */
#include "Effects.h"

namespace soundgen {

namespace {

using namespace fx;
using V = std::vector<float>;

double Hz(int midi) {
    return MidiToHz(midi);
}

// Struck glass/metal bar; bright but short.
V Glock(int midi, double seconds, int sr) {
    // The two lower partials decay in proportion to the requested length, 0.42 s and 0.12 s for a
    // 1.2 s bar. The top one stays at 0.05 s, so the strike is equally brief on short and long
    // bars.
    return Partials(Hz(midi), seconds,
                    {{1.0, 1.0, seconds * 0.35}, {2.76, 0.3, seconds * 0.1}, {5.4, 0.12, 0.05}}, sr);
}

V Doorbell(int sr, Rng&) {
    V out = BellTone(Hz(76), 2.5, 1.0, 1.2, 0.9, sr);
    Add(out, Partials(Hz(76), 2.5, {{2.0, 0.3, 0.6}, {3.0, 0.1, 0.3}}, sr), 0.0, 1.0f, sr);
    Add(out, BellTone(Hz(72), 2.8, 1.0, 1.2, 1.1, sr), 0.55, 1.0f, sr);
    Add(out, Partials(Hz(72), 2.8, {{2.0, 0.3, 0.7}, {3.0, 0.1, 0.3}}, sr), 0.55, 1.0f, sr);
    return Room(out, 0.25f, 0.5, sr);
}

// Large bell: hum, prime, minor-third tierce, quint and nominal partials with long, unequal decays.
V BellToll(int sr, Rng&) {
    // Ratios multiply note 50, about 146.8 Hz, so the hum sits near 73.4 Hz. Higher partials decay
    // faster, which darkens the toll as it fades.
    V out = Partials(Hz(50), 7.0,
                     {{0.5, 0.5, 3.5},
                      {1.0, 0.8, 2.5},
                      {1.19, 0.5, 1.8},
                      {1.5, 0.3, 1.4},
                      {2.0, 0.6, 1.2},
                      {2.52, 0.25, 0.7},
                      {3.0, 0.2, 0.5},
                      {4.1, 0.12, 0.3}},
                     sr);
    return Room(out, 0.35f, 0.85, sr);
}

V Birds(int sr, Rng& rng) {
    V out = Silence(2.5, sr);
    for (int call = 0; call < 4; ++call) {
        // Calls start 0.6 s apart plus up to 0.15 s of jitter. The latest possible note starts at
        // 1.8 + 0.15 + 3 * 0.09 = 2.22 s, inside the 2.5 s buffer; check this sum before adding
        // calls or notes.
        const double t0 = call * 0.6 + rng.Range(0.0, 0.15);
        const int notes = rng.Int(2, 4);
        for (int n = 0; n < notes; ++n) {
            const double f = rng.Range(3200, 4800);
            Add(out, Sweep(0.07, f, f * rng.Range(1.2, 1.5), 0.03, sr), t0 + n * 0.09, 0.7f, sr);
        }
    }
    return Room(out, 0.2f, 0.5, sr);
}

V Sparkle(int sr, Rng& rng) {
    static const int pent[] = {0, 2, 4, 7, 9};
    V out;
    for (int i = 0; i < 12; ++i) {
        // Climbs a five-note scale and moves up an octave after each pass: i = 4 gives 79 + 9 =
        // 88, i = 5 gives 91 and i = 11 gives 79 + 2 + 24 = 105.
        const int midi = 79 + pent[i % 5] + 12 * (i / 5);
        Add(out, Glock(midi, 1.2, sr), i * 0.055 + rng.Range(0, 0.01), 0.5f + 0.04f * static_cast<float>(i),
            sr);
    }
    Add(out, NoiseBurst(1.2, 0.4, 0.3, 6000, 12000, sr, rng), 0.0, 0.08f, sr);
    // Appends 0.8 s of zeros first, so Room has silence after the notes to work in.
    out.resize(out.size() + static_cast<size_t>(0.8 * sr));
    return Room(out, 0.4f, 0.7, sr);
}

V ItemGet(int sr, Rng&) {
    V out;
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        Add(out, Glock(notes[i] + 12, i == 3 ? 1.4 : 0.6, sr), i * 0.09, 0.8f, sr);
        Add(out, BellTone(Hz(notes[i]), i == 3 ? 1.4 : 0.6, 1.0, 0.8, 0.4, sr), i * 0.09, 0.4f, sr);
    }
    out.resize(out.size() + static_cast<size_t>(0.6 * sr));
    return Room(out, 0.3f, 0.6, sr);
}

// Surprise: a quick rising grace note into an accented high stab.
V Surprise(int sr, Rng& rng) {
    V out = Sweep(0.12, 600, 1400, 0.08, sr);
    for (int midi : {81, 86, 89}) {
        Add(out, BellTone(Hz(midi), 0.8, 1.0, 1.6, 0.25, sr), 0.09, 0.5f, sr);
    }
    Add(out, NoiseBurst(0.1, 0.02, 0.001, 1500, 8000, sr, rng), 0.09, 0.4f, sr);
    out.resize(out.size() + static_cast<size_t>(0.5 * sr));
    return Room(out, 0.3f, 0.5, sr);
}

// Shock: a low boom under a swelling, dissonant cluster.
V Shock(int sr, Rng& rng) {
    V out = Sweep(2.0, 80, 35, 0.5, sr);
    for (int midi : {60, 61, 66, 67}) {
        V tone = Silence(2.5, sr);
        // A random start phase, in cycles, keeps the four saws from jumping in step at the outset.
        // p then grows without limit, and floor folds it back to one cycle when the saw is read.
        double p = rng.Uniform();
        for (size_t i = 0; i < tone.size(); ++i) {
            const double t = static_cast<double>(i) / sr;
            p += Hz(midi) / sr;
            const double saw = 2.0 * (p - std::floor(p)) - 1.0;
            // The 0.25 s swell works against the 0.9 s decay, so each tone peaks at about 0.76
            // when the ramp ends.
            tone[i] = static_cast<float>(saw * std::min(1.0, t / 0.25) * std::exp(-t / 0.9));
        }
        Add(out, tone, 0.0, 0.12f, sr);
    }
    Biquad lp(Biquad::Type::LowPass, sr, 2200, 0.7);
    for (auto& s : out) {
        s = lp.Process(s);
    }
    out.resize(out.size() + static_cast<size_t>(0.8 * sr));
    return Room(out, 0.35f, 0.8, sr);
}

V ElevatorChime(int sr, Rng&) {
    V out = BellTone(Hz(81), 1.8, 1.0, 0.8, 0.7, sr);
    Add(out, Partials(Hz(81), 1.8, {{2.0, 0.25, 0.5}, {4.0, 0.08, 0.2}}, sr), 0.0, 1.0f, sr);
    return Room(out, 0.25f, 0.5, sr);
}

// Railway crossing: a clanging two-tone bell alternating a little under twice a second.
V CrossingBell(int sr, Rng&) {
    V out;
    for (int i = 0; i < 7; ++i) {
        const double f = i % 2 ? 730.0 : 690.0;
        Add(out,
            Partials(f, 0.6, {{1.0, 1.0, 0.25}, {2.32, 0.6, 0.15}, {3.9, 0.35, 0.08}, {5.1, 0.2, 0.05}}, sr),
            i * 0.42, 1.0f, sr);
    }
    return Room(out, 0.2f, 0.6, sr);
}

// Four-phrase school chime (the familiar clock-tower quarters) on soft tubular bells.
V SchoolChime(int sr, Rng&) {
    const int melody[] = {64, 60, 62, 55, 55, 62, 64, 60};
    V out;
    for (int i = 0; i < 8; ++i) {
        // The second group of four waits one extra beat: note 3 starts at 2.25 s and note 4 at
        // 3.75 s, twice the usual gap.
        const double at = i * 0.75 + (i >= 4 ? 0.75 : 0.0);
        Add(out,
            Partials(Hz(melody[i]), 3.0, {{1.0, 1.0, 1.4}, {2.0, 0.4, 0.8}, {3.0, 0.2, 0.5}, {4.2, 0.1, 0.3}},
                     sr),
            at, 0.8f, sr);
    }
    return Room(out, 0.3f, 0.7, sr);
}

// The moment of revelation under the white flash: a shimmering major-ninth swell and falling glints.
V Revelation(int sr, Rng& rng) {
    V out = Silence(3.5, sr);
    for (int midi : {62, 69, 74, 76, 78, 81}) {
        double p = rng.Uniform(), q = rng.Uniform();
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / sr;
            p += Hz(midi) / sr;
            // Detuned by 0.3 percent, so each pair beats, at about 0.9 Hz on note 62 and 2.6 Hz on
            // note 81.
            q += Hz(midi) * 1.003 / sr;
            const double env = std::min(1.0, t / 0.6) * std::exp(-std::max(0.0, t - 0.6) / 0.9);
            out[i] += static_cast<float>((FastSin(kTwoPi * p) + FastSin(kTwoPi * q)) * 0.08 * env);
        }
    }
    for (int i = 0; i < 8; ++i) {
        Add(out, Glock(98 - 2 * i, 1.0, sr), 0.4 + i * 0.12, 0.25f, sr);
    }
    out.resize(out.size() + static_cast<size_t>(0.8 * sr));
    return Room(out, 0.45f, 0.8, sr);
}

// Time leap: a rising rush of air with a tape-like pitch sweep, then a sub drop.
V TimeLeap(int sr, Rng& rng) {
    V out = Silence(3.0, sr);
    Biquad bp;
    double p = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(out.size());
        if (i % 32 == 0) {
            // The centre climbs from 300 Hz towards 6000 Hz. Updating every 32 samples saves work,
            // and Set leaves the filter's memory alone, so the noise runs on across updates. i = 0
            // passes the test, so bp is configured before its first sample.
            bp.Set(Biquad::Type::BandPass, sr, 300 * std::pow(20.0, x), 2.0);
        }
        p += kTwoPi * (200 * std::pow(8.0, x)) / sr;
        // x * x reaches 0.7225 at x = 0.85 and the fall starts from 0.72, so the two pieces meet
        // with almost no step.
        const double env = x < 0.85 ? x * x : (1.0 - x) / 0.15 * 0.72;
        out[i] = static_cast<float>((bp.Process(rng.Noise()) + 0.15 * FastSin(p)) * env);
    }
    Add(out, Sweep(1.2, 90, 30, 0.35, sr), 2.5, 0.8f, sr);
    return Room(out, 0.35f, 0.8, sr);
}

// Resonance: pairs of close tones beating against each other.
V Resonance(int sr, Rng&) {
    V out = Silence(4.5, sr);
    // Each pair beats at the difference of its frequencies: 1.3, 1.1, 2.4 and 1.0 Hz, so the
    // pulses drift against each other.
    const double pairs[][2] = {{110.0, 111.3}, {165.0, 166.1}, {220.0, 222.4}, {330.0, 331.0}};
    for (const auto& pr : pairs) {
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / sr;
            // The 4.5 here must match the buffer length above; the fade-out starts at 3.3 s and
            // reaches zero at the end.
            const double env = std::min({1.0, t / 0.8, (4.5 - t) / 1.2});
            out[i] +=
                static_cast<float>((FastSin(kTwoPi * pr[0] * t) + FastSin(kTwoPi * pr[1] * t)) * 0.12 * env);
        }
    }
    return Room(out, 0.35f, 0.85, sr);
}

// Talk-window touch: a soft, short wooden tick that does not tire over hundreds of pages.
V TalkTouch(int sr, Rng& rng) {
    V out = Partials(1250, 0.06, {{1.0, 1.0, 0.012}, {2.4, 0.3, 0.006}}, sr);
    Add(out, NoiseBurst(0.01, 0.0015, 0.0002, 2000, 8000, sr, rng), 0.0, 0.2f, sr);
    return out;
}

V Click(int sr, Rng& rng) {
    V out = Sweep(0.08, 1400, 900, 0.02, sr);
    Add(out, NoiseBurst(0.01, 0.002, 0.0002, 3000, 9000, sr, rng), 0.0, 0.25f, sr);
    out.resize(out.size() + static_cast<size_t>(0.15 * sr));
    return Room(out, 0.12f, 0.3, sr);
}

V MenuOpen(int sr, Rng& rng) {
    V out = NoiseBurst(0.25, 0.08, 0.06, 2000, 7000, sr, rng);
    for (auto& s : out) {
        // Runs before the bars are added, so only the noise is turned down.
        s *= 0.3f;
    }
    Add(out, Glock(88, 0.5, sr), 0.05, 0.6f, sr);
    Add(out, Glock(95, 0.6, sr), 0.13, 0.6f, sr);
    out.resize(out.size() + static_cast<size_t>(0.3 * sr));
    return Room(out, 0.25f, 0.5, sr);
}

V NewGame(int sr, Rng& rng) {
    V out;
    const int notes[] = {74, 78, 81, 86, 90, 93};
    for (int i = 0; i < 6; ++i) {
        Add(out, Glock(notes[i], 1.6, sr), i * 0.07, 0.6f, sr);
        Add(out, BellTone(Hz(notes[i] - 12), 1.8, 1.0, 0.9, 0.7, sr), i * 0.07, 0.3f, sr);
    }
    Add(out, NoiseBurst(1.2, 0.5, 0.2, 7000, 13000, sr, rng), 0.1, 0.05f, sr);
    out.resize(out.size() + static_cast<size_t>(0.8 * sr));
    return Room(out, 0.4f, 0.75, sr);
}

} // namespace

void RegisterCues(std::map<std::string, EffectRenderer>& t) {
    // Assigning through operator[] replaces a renderer already stored under the same key. The
    // functions share one signature, which is why those without random draws still take an Rng.
    t["doorbell"] = Doorbell;
    t["bell_toll"] = BellToll;
    t["birds"] = Birds;
    t["sparkle"] = Sparkle;
    t["item_get"] = ItemGet;
    t["surprise"] = Surprise;
    t["shock"] = Shock;
    t["elevator_chime"] = ElevatorChime;
    t["crossing_bell"] = CrossingBell;
    t["school_chime"] = SchoolChime;
    t["revelation"] = Revelation;
    t["time_leap"] = TimeLeap;
    t["resonance"] = Resonance;
    t["talk_touch"] = TalkTouch;
    t["click"] = Click;
    t["menu_open"] = MenuOpen;
    t["new_game"] = NewGame;
}

} // namespace soundgen
