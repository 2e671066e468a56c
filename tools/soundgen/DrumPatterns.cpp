/*
 * Turns a pattern choice into drum hits appended to a Score, bar by bar on a grid of eighth steps.
 * A small helper made for each bar shifts hits to that bar's start and varies their loudness, so
 * the cases deal only in positions within a bar. Hits are pushed voice by voice, not in time
 * order. Each one uses an Rng draw, so adding or moving a hit alters the loudness of those after
 * it.
 */
#include "DrumPatterns.h"

namespace soundgen {

namespace {

struct Groove {
    Score& score;
    Rng& rng;
    double barStart;
    void Hit(double step, Drum drum, float vel, float pan = 0.0f) {
        // Bar 3 of 8 steps starts at 24, so step 7.5 lands at 31.5. The random factor only lowers
        // the velocity, by up to 12 percent.
        score.hits.push_back({barStart + step, drum, vel * static_cast<float>(rng.Range(0.88, 1.0)), pan});
    }
};

} // namespace

void AddDrumPattern(Score& score, DrumPattern pattern, int bars, int barSteps, Rng& rng) {
    for (int bar = 0; bar < bars; ++bar) {
        Groove g{score, rng, static_cast<double>(bar * barSteps)};
        // True for bars 3, 7, 11 and so on; with 6 bars only bar 3 qualifies, and the unfinished
        // phrase gets no fill.
        const bool fillBar = bar % 4 == 3;
        const bool phraseStart = bar % 4 == 0;
        switch (pattern) {
        case DrumPattern::None:
            break;
        case DrumPattern::Shaker:
            for (int s = 0; s < barSteps; ++s) {
                g.Hit(s, Drum::Shaker, s % 2 == 1 ? 0.8f : 0.45f, -0.35f);
            }
            g.Hit(0, Drum::Kick, 0.55f);
            if (barSteps == 8) {
                g.Hit(5, Drum::Kick, 0.35f);
            }
            break;
        case DrumPattern::Soft:
            g.Hit(0, Drum::Kick, 0.8f);
            g.Hit(4, Drum::Kick, 0.6f);
            // The draw happens in each bar, whether or not the extra kick is added.
            if (rng.Chance(0.4)) {
                g.Hit(3, Drum::Kick, 0.4f);
            }
            g.Hit(2, Drum::Rim, 0.6f, 0.1f);
            g.Hit(6, Drum::Rim, fillBar ? 0.75f : 0.6f, 0.1f);
            for (int s = 0; s < barSteps; ++s) {
                g.Hit(s, Drum::Hat, s % 2 == 0 ? 0.55f : 0.35f, 0.3f);
            }
            if (fillBar) {
                g.Hit(7.0, Drum::Rim, 0.4f, 0.1f);
                g.Hit(7.5, Drum::Rim, 0.5f, 0.1f);
            }
            break;
        case DrumPattern::Brush:
            for (int beat = 0; beat < barSteps; beat += 2) {
                g.Hit(beat, Drum::Brush, 0.55f, -0.15f);
                // 1.33 steps is about two thirds of a 2-step beat, so the quiet stroke falls on
                // the last triplet and swings.
                g.Hit(beat + 1.33, Drum::Brush, 0.3f, 0.15f);
            }
            g.Hit(0, Drum::Kick, 0.5f);
            g.Hit(barSteps - 2, Drum::Rim, 0.35f, 0.1f);
            break;
        case DrumPattern::Tension:
            // Quarter-note pulse in 4/4, dotted quarters in 6/8.
            for (int beat = 0; beat < barSteps; beat += barSteps == 6 ? 3 : 2) {
                g.Hit(beat, Drum::Kick, beat == 0 ? 0.8f : 0.55f);
            }
            for (double s = 0; s < barSteps; s += 0.5) {
                // s moves by 0.5, which a double holds exactly, so s * 2 is a whole number: even
                // on the eighths, odd on the quieter sixteenths between them.
                g.Hit(s, Drum::Hat, static_cast<int>(s * 2) % 2 == 0 ? 0.4f : 0.22f, 0.3f);
            }
            if (fillBar) {
                g.Hit(barSteps - 2, Drum::Tom, 0.6f, -0.2f);
                g.Hit(barSteps - 1, Drum::Tom, 0.7f, 0.2f);
            }
            break;
        case DrumPattern::Waltz:
            g.Hit(0, Drum::Kick, 0.6f);
            // Steps 2 and 4 are the second and third quarter beats of a 6-step bar.
            g.Hit(2, Drum::Shaker, 0.6f, -0.3f);
            g.Hit(4, Drum::Shaker, 0.6f, -0.3f);
            g.Hit(2, Drum::Hat, 0.3f, 0.3f);
            g.Hit(4, Drum::Hat, 0.3f, 0.3f);
            break;
        case DrumPattern::Tick:
            for (int beat = 0; beat < barSteps; beat += 2) {
                g.Hit(beat, Drum::Tick, beat == 0 ? 0.7f : 0.5f, 0.25f);
            }
            if (phraseStart) {
                g.Hit(0, Drum::Kick, 0.4f);
            }
            break;
        case DrumPattern::Six8:
            g.Hit(0, Drum::Kick, 0.65f);
            g.Hit(3, Drum::Rim, 0.45f, 0.1f);
            for (int s = 0; s < barSteps; ++s) {
                g.Hit(s, Drum::Shaker, s % 3 == 0 ? 0.7f : 0.4f, -0.3f);
            }
            break;
        case DrumPattern::Title:
            g.Hit(0, Drum::Kick, 0.75f);
            // The second kick marks the middle of the bar: step 4 of 8, or step 3 of 6.
            g.Hit(barSteps == 8 ? 4 : 3, Drum::Kick, 0.5f);
            g.Hit(barSteps == 8 ? 2 : 2, Drum::Rim, 0.45f, 0.1f);
            if (barSteps == 8) {
                g.Hit(6, Drum::Rim, 0.5f, 0.1f);
            }
            for (int s = 1; s < barSteps; s += 2) {
                g.Hit(s, Drum::Hat, 0.35f, 0.3f);
            }
            if (phraseStart) {
                g.Hit(0, Drum::OpenHat, 0.35f, -0.25f);
            }
            if (fillBar) {
                // Toms on the last three half steps, 6.5, 7 and 7.5 in an 8-step bar, grow louder
                // while moving from left to right.
                g.Hit(barSteps - 1.5, Drum::Tom, 0.45f, -0.3f);
                g.Hit(barSteps - 1.0, Drum::Tom, 0.5f, 0.0f);
                g.Hit(barSteps - 0.5, Drum::Tom, 0.55f, 0.3f);
            }
            break;
        case DrumPattern::Chase:
            for (int s = 0; s < barSteps; ++s) {
                // An 8-step bar gets kicks on 0, 3, 4 and 6, a 6-step bar on 0, 3 and 4.
                if (s % 4 == 0 || s == 3 || s == 6) {
                    g.Hit(s, Drum::Kick, s == 0 ? 0.9f : 0.6f);
                }
                g.Hit(s, Drum::Hat, s % 2 == 0 ? 0.5f : 0.3f, 0.3f);
            }
            g.Hit(2, Drum::Snare, 0.55f, 0.05f);
            g.Hit(6, Drum::Snare, 0.6f, 0.05f);
            if (fillBar) {
                g.Hit(barSteps - 1.0, Drum::Snare, 0.45f, 0.05f);
                g.Hit(barSteps - 0.5, Drum::Snare, 0.55f, 0.05f);
            }
            break;
        }
    }
}

} // namespace soundgen
