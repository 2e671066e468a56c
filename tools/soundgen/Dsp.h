// Small signal-processing building blocks shared by the instruments, effects and mastering.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace soundgen {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

/// Deterministic generator (xorshift64*), so every run writes the same bytes.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 0x2545F4914F6CDD1DULL) {
        // The shifts and XORs in Next map zero to zero, so a zero state would repeat forever.
        if (state_ == 0) {
            state_ = 1;
        }
    }
    uint64_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        // Only the returned value is multiplied; state_ keeps the plain shifted result for the
        // next call.
        return state_ * 0x2545F4914F6CDD1DULL;
    }
    /// Uniform in [0, 1).
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    /// Uniform in [lo, hi).
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    /// Uniform in [-1, 1).
    float Noise() { return static_cast<float>(Uniform() * 2.0 - 1.0); }
    // Both ends are included: Int(2, 4) scales by 3 and truncates to 0, 1 or 2 before adding lo.
    // hi must not be below lo.
    int Int(int lo, int hi) { return lo + static_cast<int>(Uniform() * (hi - lo + 1)); }
    bool Chance(double p) { return Uniform() < p; }

private:
    uint64_t state_;
};

/// Single-cycle table read with linear interpolation; `phase` in cycles (any real value).
class Wavetable {
public:
    static constexpr size_t kSize = 4096;
    /// Sum of `harmonics` sines with amplitudes amp(k).
    template <class AmpFn> static Wavetable Additive(int harmonics, AmpFn amp) {
        Wavetable w;
        // Runs one past the cycle, so the extra last entry repeats the start and interpolation
        // from slot 4095 has a right-hand neighbour to read.
        for (size_t i = 0; i <= kSize; ++i) {
            double s = 0.0;
            for (int k = 1; k <= harmonics; ++k) {
                s += amp(k) * std::sin(kTwoPi * k * static_cast<double>(i) / kSize);
            }
            w.table_[i] = static_cast<float>(s);
        }
        return w;
    }
    float At(double phase) const {
        // floor also folds negative phases: -0.25 becomes 0.75, which is slot 3072.
        const double x = (phase - std::floor(phase)) * kSize;
        const auto i = static_cast<size_t>(x);
        const auto f = static_cast<float>(x - static_cast<double>(i));
        return table_[i] + f * (table_[i + 1] - table_[i]);
    }

private:
    std::vector<float> table_ = std::vector<float>(kSize + 1);
};

// Filled during static initialization, so FastSin must not be called from an initializer that runs
// earlier.
inline const Wavetable kSineTable = Wavetable::Additive(1, [](int) { return 1.0; });

/// Table sine of an angle in radians; the per-sample oscillators use it instead of std::sin.
inline float FastSin(double radians) {
    return kSineTable.At(radians * (1.0 / kTwoPi));
}

inline double MidiToHz(double midi) {
    // Note 69 is 440 Hz and 12 notes double it, so 81 gives 880; fractional notes work too.
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}
inline double DbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

/// Two-channel float buffer.
struct Stereo {
    // Both channels must keep the same length, since Frames looks only at l.
    std::vector<float> l, r;
    explicit Stereo(size_t frames = 0) : l(frames, 0.0f), r(frames, 0.0f) {}
    size_t Frames() const { return l.size(); }
};

/// Adds a mono signal at `start` with constant-power pan (-1 left .. +1 right); writes past the end wrap
/// around, which is what keeps loops seamless.
inline void MixWrapped(Stereo& out, const std::vector<float>& src, long start, float gain, float pan) {
    // Maps pan to an angle from 0 to a quarter turn. Centre gives cos = sin = 0.707, and the
    // squares of the two gains add up to gain squared at any pan.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
    const float gl = gain * static_cast<float>(std::cos(angle));
    const float gr = gain * static_cast<float>(std::sin(angle));
    const long n = static_cast<long>(out.Frames());
    // The % operator keeps the sign of start, so n is added and the remainder taken again: start
    // -5 with n = 100 becomes 95. out must hold at least one frame.
    long pos = ((start % n) + n) % n;
    for (float s : src) {
        out.l[static_cast<size_t>(pos)] += s * gl;
        out.r[static_cast<size_t>(pos)] += s * gr;
        if (++pos == n) {
            pos = 0;
        }
    }
}

/// RBJ-cookbook biquad, transposed direct form II.
class Biquad {
public:
    enum class Type { LowPass, HighPass, BandPass, Peak, HighShelf, LowShelf };
    Biquad() = default;
    Biquad(Type type, double sampleRate, double freq, double q, double gainDb = 0.0) {
        Set(type, sampleRate, freq, q, gainDb);
    }
    // Recomputes only the coefficients; z1_ and z2_ stay, so a running filter can be retuned
    // between samples. q must not be zero.
    void Set(Type type, double sampleRate, double freq, double q, double gainDb = 0.0) {
        // Keeps the frequency below half the sample rate; at 48000 Hz the ceiling is 21600 Hz.
        freq = std::clamp(freq, 10.0, sampleRate * 0.45);
        const double w = kTwoPi * freq / sampleRate;
        const double cw = std::cos(w);
        const double alpha = std::sin(w) / (2.0 * q);
        // Dividing by 40 gives the square root of the linear gain. Peak multiplies by it above and
        // divides by it below, so 12 dB gives a of about 2 and a centre gain of about 4. The three
        // plain filters ignore it.
        const double a = std::pow(10.0, gainDb / 40.0);
        double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
        switch (type) {
        case Type::LowPass:
            b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Type::HighPass:
            b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2, a0 = 1 + alpha, a1 = -2 * cw,
            a2 = 1 - alpha;
            break;
        case Type::BandPass:
            b0 = alpha, b1 = 0, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Type::Peak:
            b0 = 1 + alpha * a, b1 = -2 * cw, b2 = 1 - alpha * a;
            a0 = 1 + alpha / a, a1 = -2 * cw, a2 = 1 - alpha / a;
            break;
        case Type::HighShelf: {
            const double s = 2 * std::sqrt(a) * alpha;
            b0 = a * ((a + 1) + (a - 1) * cw + s), b1 = -2 * a * ((a - 1) + (a + 1) * cw);
            b2 = a * ((a + 1) + (a - 1) * cw - s), a0 = (a + 1) - (a - 1) * cw + s;
            a1 = 2 * ((a - 1) - (a + 1) * cw), a2 = (a + 1) - (a - 1) * cw - s;
            break;
        }
        case Type::LowShelf: {
            const double s = 2 * std::sqrt(a) * alpha;
            b0 = a * ((a + 1) - (a - 1) * cw + s), b1 = 2 * a * ((a - 1) - (a + 1) * cw);
            b2 = a * ((a + 1) - (a - 1) * cw - s), a0 = (a + 1) + (a - 1) * cw + s;
            a1 = -2 * ((a - 1) + (a + 1) * cw), a2 = (a + 1) + (a - 1) * cw - s;
            break;
        }
        }
        b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
    }
    float Process(float x) {
        const double y = b0_ * x + z1_;
        // Needs the old z2_, so it must come before the next line.
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return static_cast<float>(y);
    }

private:
    // The defaults pass the input through unchanged until Set is called.
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

/// One-pole low-pass; cheap smoothing and tone control.
class OnePole {
public:
    OnePole() = default;
    OnePole(double sampleRate, double freq) { SetFreq(sampleRate, freq); }
    void SetFreq(double sampleRate, double freq) {
        a_ = static_cast<float>(std::exp(-kTwoPi * freq / sampleRate));
    }
    float Process(float x) {
        // Moves y_ towards x, keeping the fraction a_ of the distance; with the default a_ of 0
        // the output equals the input.
        y_ = x + a_ * (y_ - x);
        return y_;
    }

private:
    float a_ = 0.0f, y_ = 0.0f;
};

/// Attack / exponential decay to a sustain level / release, stepped once per sample (no exp per sample).
class EnvelopeGen {
public:
    // hold counts from the start of the note and includes attack and decay. An attack shorter than
    // one sample is raised to one, so the first Next returns full level. The factor -4 leaves
    // about 1.8 percent of the level after release seconds. decayTime must be above zero.
    EnvelopeGen(int sampleRate, double attack, double decayTime, double sustain, double hold, double release)
        : attackStep_(1.0 / std::max(1.0, attack * sampleRate)), sustain_(sustain),
          decayMul_(std::exp(-1.0 / (decayTime * sampleRate))),
          releaseMul_(std::exp(-4.0 / (std::max(release, 1e-4) * sampleRate))),
          holdFrames_(static_cast<long>(hold * sampleRate)) {}
    float Next() {
        // If hold ends during the attack, the release starts from the level reached so far.
        if (frame_ < holdFrames_) {
            if (attacking_) {
                level_ += attackStep_;
                if (level_ >= 1.0) {
                    level_ = 1.0;
                    attacking_ = false;
                }
            } else {
                excess_ *= decayMul_;
                // excess_ shrinks from 1 towards 0: with sustain 0.6 and excess 0.5 the level is
                // 0.8.
                level_ = sustain_ + (1.0 - sustain_) * excess_;
            }
        } else {
            // Multiplying only approaches silence and nothing signals the end, so the caller
            // decides when to stop.
            level_ *= releaseMul_;
        }
        ++frame_;
        return static_cast<float>(level_);
    }

private:
    double attackStep_, sustain_, decayMul_, releaseMul_;
    long holdFrames_;
    long frame_ = 0;
    double level_ = 0.0, excess_ = 1.0;
    bool attacking_ = true;
};

/// exp(-t / tau) stepped per sample.
class Decay {
public:
    Decay(int sampleRate, double tau, double start = 1.0)
        : mul_(std::exp(-1.0 / (tau * sampleRate))), value_(start) {}
    double Next() {
        // Returns the value before shrinking it, so the first call gives start itself; after tau
        // seconds of calls about 37 percent remains.
        const double v = value_;
        value_ *= mul_;
        return v;
    }

private:
    double mul_, value_;
};

} // namespace soundgen
