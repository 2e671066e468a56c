/*
 * Renders a stereo background of rain or of a town street that is meant to repeat without a seam.
 * RenderAmbience creates one random generator from the seed and passes it by reference through the
 * whole scene, so adding, removing or reordering a draw changes the sounds after it. Continuous
 * layers are rendered two seconds too long and folded back by LoopBed, while single events go
 * through MixWrapped with starts and tails that can lie past the last frame. The reverb comes
 * last, fed from a copy of the finished mix.
 */
#include "Music.h"
#include "Reverb.h"

#include <array>
#include <cmath>

namespace soundgen {

namespace {

// Folds the last `overlap` frames of a (length + overlap) bed onto its start with an equal-power
// cross-fade, which keeps the level of uncorrelated noise constant across the loop point.
std::vector<float> LoopBed(const std::vector<float>& bed, size_t length) {
    // Needs length <= bed.size() and an overlap no longer than length, or the loop below writes
    // past out. With the two seconds of overlap used here, the sound must last at least two
    // seconds.
    const size_t overlap = bed.size() - length;
    std::vector<float> out(bed.begin(), bed.begin() + static_cast<long>(length));
    for (size_t i = 0; i < overlap; ++i) {
        const double th = std::numbers::pi / 2.0 * static_cast<double>(i) / static_cast<double>(overlap);
        // At i = 0 the output is bed[length], the sample that follows bed[length - 1] at the end
        // of out, so the jump back to the start continues the noise. By the end of the overlap the
        // weight has moved to bed[i]. The squares of cos and sin add up to 1.
        out[i] = static_cast<float>(bed[length + i] * std::cos(th) + bed[i] * std::sin(th));
    }
    return out;
}

// Slow level drift made of whole cycles per loop, so it is periodic in the loop length.
double Drift(double t, double loopSeconds, const std::array<int, 3>& cycles, double depth) {
    // Each of the three sines adds at most 1/3, so the result stays within 1 - depth to 1 + depth:
    // a depth of 0.12 gives 0.88 to 1.12. The 1.7 radian offsets keep the sines from starting
    // together.
    double v = 0.0;
    for (size_t k = 0; k < cycles.size(); ++k) {
        v += std::sin(kTwoPi * cycles[k] * t / loopSeconds + static_cast<double>(k) * 1.7) / 3.0;
    }
    return 1.0 + depth * v;
}

// The filters are taken by value, so each bed starts from its own copy of their state. Drift
// repeats after loopSeconds, so the extra frames that LoopBed folds back carry the same level as
// the frames they blend with.
std::vector<float> NoiseBed(size_t frames, int sr, Rng& rng, Biquad hp, Biquad lp, double loopSeconds,
                            std::array<int, 3> cycles, double depth) {
    std::vector<float> out(frames);
    float brown = 0.0f;
    for (size_t i = 0; i < frames; ++i) {
        const float white = rng.Noise();
        // A leaky running sum of the white noise adds weight to the low end; the factor 0.985 lets
        // old values die away, so the sum cannot wander off.
        brown = 0.985f * brown + 0.15f * white;
        const double t = static_cast<double>(i) / sr;
        out[i] = lp.Process(hp.Process(0.6f * white + brown)) *
                 static_cast<float>(Drift(t, loopSeconds, cycles, depth));
    }
    return out;
}

// A car passing on a road: a broadband swell that crosses the stereo field with a falling pitch.
void AddCarPass(Stereo& out, long start, double seconds, bool wet, float gain, bool leftToRight, int sr,
                Rng& rng) {
    const auto n = static_cast<size_t>(seconds * sr);
    std::vector<float> l(n), r(n);
    Biquad body(Biquad::Type::BandPass, sr, wet ? 1800.0 : 600.0, 0.7);
    Biquad rumble(Biquad::Type::LowPass, sr, 160.0, 0.7);
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(n); // 0..1 through the pass
        // A bell curve that is 1 halfway and about 0.0004 at x = 0, so the pass fades in and out
        // without a click.
        const double closeness = std::exp(-std::pow((x - 0.5) / 0.18, 2.0));
        const double engineHz = 70.0 * (x < 0.5 ? 1.06 : 0.94);
        // The engine falls from 74.2 to 65.8 Hz at the midpoint. Summing the phase step by step
        // keeps the wave continuous across that change.
        phase += kTwoPi * engineHz / sr;
        const float s = body.Process(rng.Noise()) * (wet ? 1.0f : 0.5f) + rumble.Process(rng.Noise()) * 0.6f +
                        0.15f * FastSin(phase);
        const double pan = leftToRight ? (x * 2.0 - 1.0) : (1.0 - x * 2.0);
        // Maps pan -1..1 to an angle from 0 to a quarter turn: -1 gives all left, 0 gives about
        // 0.707 on both sides, so the power stays even while the car crosses.
        const double a = (pan + 1.0) * std::numbers::pi / 4.0;
        l[i] = s * static_cast<float>(closeness * std::cos(a));
        r[i] = s * static_cast<float>(closeness * std::sin(a));
    }
    MixWrapped(out, l, start, gain, -1.0f);
    MixWrapped(out, r, start, gain, 1.0f);
}

Stereo Rain(double seconds, int sr, Rng& rng) {
    const auto frames = static_cast<size_t>(seconds * sr);
    const size_t over = static_cast<size_t>(2.0 * sr);
    Stereo out(frames);
    using T = Biquad::Type;
    // Steady hiss of rain on the street, a darker layer for rain further away, and a gutter trickle.
    for (int side = 0; side < 2; ++side) {
        // Each side draws its own noise, so left and right are unrelated and the bed sounds wide.
        auto hiss = LoopBed(NoiseBed(frames + over, sr, rng, Biquad(T::HighPass, sr, 900, 0.7),
                                     Biquad(T::LowPass, sr, 7000, 0.7), seconds, {2, 5, 9}, 0.12),
                            frames);
        auto far = LoopBed(NoiseBed(frames + over, sr, rng, Biquad(T::HighPass, sr, 200, 0.7),
                                    Biquad(T::LowPass, sr, 1500, 0.7), seconds, {1, 3, 7}, 0.2),
                           frames);
        auto& ch = side == 0 ? out.l : out.r;
        for (size_t i = 0; i < frames; ++i) {
            ch[i] += 0.22f * hiss[i] + 0.35f * far[i];
        }
    }
    // Patter: thousands of tiny drops, each a few milliseconds of band-passed noise.
    const int drops = static_cast<int>(seconds * 260);
    for (int d = 0; d < drops; ++d) {
        const double f = rng.Range(1800, 7500);
        Biquad bp(T::BandPass, sr, f, 3.0);
        const auto len = static_cast<size_t>(rng.Range(0.002, 0.008) * sr);
        std::vector<float> drop(len);
        for (size_t i = 0; i < len; ++i) {
            drop[i] =
                bp.Process(rng.Noise()) * static_cast<float>(std::exp(-5.0 * static_cast<double>(i) / len));
        }
        MixWrapped(out, drop, static_cast<long>(rng.Uniform() * static_cast<double>(frames)),
                   static_cast<float>(rng.Range(0.05, 0.35)), static_cast<float>(rng.Range(-1, 1)));
    }
    // Drips from an awning: little resonant "plinks" whose pitch rises as the bubble closes.
    const int drips = static_cast<int>(seconds * 1.6);
    for (int d = 0; d < drips; ++d) {
        const double f0 = rng.Range(700, 1400);
        const auto len = static_cast<size_t>(0.06 * sr);
        std::vector<float> drip(len);
        double p = 0.0;
        for (size_t i = 0; i < len; ++i) {
            const double t = static_cast<double>(i) / sr;
            // The pitch climbs from f0 towards 2.2 times f0: with f0 = 1000 Hz it is near 1760 Hz
            // after 12 ms. The frequency changes per sample, so the phase is accumulated.
            p += kTwoPi * f0 * (1.0 + 1.2 * (1.0 - std::exp(-t / 0.012))) / sr;
            drip[i] = FastSin(p) * static_cast<float>(std::exp(-t / 0.014) * std::min(1.0, t / 0.0005));
        }
        MixWrapped(out, drip, static_cast<long>(rng.Uniform() * static_cast<double>(frames)),
                   static_cast<float>(rng.Range(0.05, 0.14)), static_cast<float>(rng.Range(-0.7, 0.7)));
    }
    // Tyres hissing past on the wet road, and one far-off roll of thunder.
    for (int c = 0; c < 3; ++c) {
        AddCarPass(out, static_cast<long>((0.15 + 0.3 * c + rng.Range(0, 0.1)) * static_cast<double>(frames)),
                   rng.Range(4.0, 6.0), true, 0.25f, c % 2 == 0, sr, rng);
    }
    {
        const auto len = static_cast<size_t>(7.0 * sr);
        std::vector<float> thunder(len);
        Biquad lp(T::LowPass, sr, 180, 0.8), lp2(T::LowPass, sr, 400, 0.6);
        for (size_t i = 0; i < len; ++i) {
            const double t = static_cast<double>(i) / sr;
            // Rises over 0.8 s while decaying with a 1.8 s time constant. The product of two slow
            // sines moves the level between 0.4 and 1.0, for an uneven roll.
            const double env = std::min(1.0, t / 0.8) * std::exp(-t / 1.8) *
                               (0.7 + 0.3 * std::sin(kTwoPi * 1.3 * t) * std::sin(kTwoPi * 0.4 * t));
            thunder[i] = lp2.Process(lp.Process(rng.Noise())) * static_cast<float>(env);
        }
        MixWrapped(out, thunder, static_cast<long>(0.62 * static_cast<double>(frames)), 1.6f, -0.2f);
    }
    Stereo wet = out;
    AddReverb(out, wet, ReverbSettings{0.5, 0.6, 1.0}, sr, 0.15f, true);
    return out;
}

// One talker: a glottal buzz through moving vowel formants, in syllables, far enough away to be
// unintelligible.
std::vector<float> Utterance(double seconds, double f0, int sr, Rng& rng) {
    static const std::array<std::array<double, 3>, 5> vowels{
        {{800, 1200, 2500}, {300, 2300, 3000}, {350, 1300, 2300}, {500, 1900, 2600}, {500, 900, 2500}}};
    const auto n = static_cast<size_t>(seconds * sr);
    std::vector<float> out(n);
    std::array<Biquad, 3> formant;
    std::array<double, 3> cur = vowels[0], target = vowels[static_cast<size_t>(rng.Int(0, 4))];
    double phase = 0.0, syllableLeft = 0.0, syllableLen = 0.2;
    double pitch = f0;
    OnePole distance(sr, 1800.0);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / sr;
        // syllableLeft starts at 0, so the first sample already begins a syllable. New pitch and
        // target vowel are set where the envelope is near zero, which hides the jump. The pitch
        // also sinks by 15 percent over the utterance.
        if (syllableLeft <= 0.0) {
            syllableLen = rng.Range(0.11, 0.24);
            syllableLeft = syllableLen;
            target = vowels[static_cast<size_t>(rng.Int(0, 4))];
            pitch = f0 * rng.Range(0.9, 1.15) * (1.0 - 0.15 * t / seconds);
        }
        syllableLeft -= 1.0 / sr;
        // Moves the formants 8 percent of the remaining way every 32 samples, so vowels glide into
        // each other and the filters are not recomputed per sample. This must run at i = 0, before
        // the filters are first used.
        if (i % 32 == 0) {
            for (size_t k = 0; k < 3; ++k) {
                cur[k] += (target[k] - cur[k]) * 0.08;
                formant[k].Set(Biquad::Type::BandPass, sr, cur[k], 6.0);
            }
        }
        phase += pitch / sr;
        const float buzz = static_cast<float>(2.0 * (phase - std::floor(phase)) - 1.0);
        const float src = buzz + 0.2f * rng.Noise();
        const float v =
            formant[0].Process(src) + 0.6f * formant[1].Process(src) + 0.25f * formant[2].Process(src);
        const double inSyl = 1.0 - syllableLeft / syllableLen;
        const double sylEnv = std::sin(std::numbers::pi * inSyl);
        // Fades 50 ms in and 100 ms out, because the end of the utterance can cut a syllable
        // short.
        const double edge = std::min({1.0, t / 0.05, (seconds - t) / 0.1});
        out[i] = distance.Process(v) * static_cast<float>(sylEnv * sylEnv * edge);
    }
    return out;
}

Stereo Town(double seconds, int sr, Rng& rng) {
    const auto frames = static_cast<size_t>(seconds * sr);
    const size_t over = static_cast<size_t>(2.0 * sr);
    Stereo out(frames);
    using T = Biquad::Type;
    // City hum: the low roar of distant traffic and air conditioning.
    for (int side = 0; side < 2; ++side) {
        auto hum = LoopBed(NoiseBed(frames + over, sr, rng, Biquad(T::HighPass, sr, 40, 0.7),
                                    Biquad(T::LowPass, sr, 350, 0.7), seconds, {1, 2, 5}, 0.25),
                           frames);
        auto air = LoopBed(NoiseBed(frames + over, sr, rng, Biquad(T::HighPass, sr, 600, 0.7),
                                    Biquad(T::LowPass, sr, 3000, 0.7), seconds, {3, 4, 11}, 0.15),
                           frames);
        auto& ch = side == 0 ? out.l : out.r;
        for (size_t i = 0; i < frames; ++i) {
            ch[i] += 0.22f * hum[i] + 0.05f * air[i];
        }
    }
    // Crowd murmur: many overlapping talkers, each speaking in short bursts.
    for (int voice = 0; voice < 22; ++voice) {
        const bool high = voice % 2 == 1;
        const double f0 = high ? rng.Range(180, 250) : rng.Range(95, 140);
        const float pan = static_cast<float>(rng.Range(-0.9, 0.9));
        const float gain = static_cast<float>(rng.Range(0.3, 0.7));
        double t = rng.Range(0.0, 2.0);
        // A voice keeps its base pitch, place and level for the whole loop. Pauses of 0.4 to 2.5 s
        // separate its bursts, and the last burst can run past the end.
        while (t < seconds) {
            const double len = rng.Range(0.8, 3.2);
            MixWrapped(out, Utterance(len, f0, sr, rng), static_cast<long>(t * sr), gain, pan);
            t += len + rng.Range(0.4, 2.5);
        }
    }
    // Passers-by: heel steps crossing the scene.
    for (int walker = 0; walker < 4; ++walker) {
        const double start = rng.Range(0.0, seconds);
        const double pace = rng.Range(0.48, 0.6);
        const int steps = rng.Int(8, 14);
        for (int s = 0; s < steps; ++s) {
            const auto len = static_cast<size_t>(0.05 * sr);
            std::vector<float> step(len);
            Biquad bp(T::BandPass, sr, rng.Range(1500, 2600), 2.0);
            for (size_t i = 0; i < len; ++i) {
                step[i] = bp.Process(rng.Noise()) *
                          static_cast<float>(std::exp(-static_cast<double>(i) / (0.01 * sr)));
            }
            // Spreads the steps evenly from one side to the other: with 9 steps, s = 4 lands in
            // the centre. Odd and even walkers go opposite ways.
            const float pan =
                static_cast<float>(-0.8 + 1.6 * s / std::max(1, steps - 1)) * (walker % 2 ? 1.0f : -1.0f);
            MixWrapped(out, step, static_cast<long>((start + s * pace) * sr), 0.08f, pan);
        }
    }
    for (int c = 0; c < 4; ++c) {
        AddCarPass(out,
                   static_cast<long>((0.1 + 0.24 * c + rng.Range(0, 0.08)) * static_cast<double>(frames)),
                   rng.Range(4.5, 7.0), false, 0.18f, c % 2 == 1, sr, rng);
    }
    Stereo wet = out;
    AddReverb(out, wet, ReverbSettings{0.7, 0.5, 1.0}, sr, 0.25f, true);
    return out;
}

} // namespace

// Any style other than RainAmbience gives the town.
Stereo RenderAmbience(Style style, double seconds, int sampleRate, uint64_t seed) {
    Rng rng(seed);
    return style == Style::RainAmbience ? Rain(seconds, sampleRate, rng) : Town(seconds, sampleRate, rng);
}

} // namespace soundgen
