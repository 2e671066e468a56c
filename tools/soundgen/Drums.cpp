/*
 * Renders a single drum hit as a fresh buffer of float samples, built from a gliding sine,
 * filtered noise or both. RenderDrum picks the recipe, mixes the parts and scales the result by
 * velocity last, so velocity changes loudness but not tone. Noise takes one Rng draw per sample,
 * so the hits rendered earlier decide which noise a later one gets.
 */
#include "Drums.h"

namespace soundgen {

namespace {

std::vector<float> Buffer(double seconds, int sr) {
    // The extra sample keeps the buffer from being empty even for zero seconds.
    return std::vector<float>(static_cast<size_t>(seconds * sr) + 1);
}

// Filtered noise with an exponential decay and a tiny attack ramp.
std::vector<float> NoiseHit(double seconds, double decay, double attack, Biquad filter, float gain, int sr,
                            Rng& rng) {
    // filter arrives by value, so its memory belongs to this hit alone.
    auto out = Buffer(seconds, sr);
    const double dt = 1.0 / sr;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) * dt;
        const double env = std::min(1.0, t / attack) * std::exp(-t / decay);
        out[i] = filter.Process(rng.Noise()) * static_cast<float>(env) * gain;
    }
    return out;
}

std::vector<float> Tone(double seconds, double f0, double f1, double sweep, double decay, int sr) {
    auto out = Buffer(seconds, sr);
    const double dt = 1.0 / sr;
    double p = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) * dt;
        // Pitch glides from f0 towards f1 with time constant sweep: the kick, 130 to 48 Hz, is
        // near 78 Hz after 0.03 s.
        const double f = f1 + (f0 - f1) * std::exp(-t / sweep);
        out[i] = FastSin(p) * static_cast<float>(std::exp(-t / decay) * std::min(1.0, t / 0.0008));
        // Accumulating phase keeps the wave continuous while f changes.
        p += kTwoPi * f * dt;
    }
    return out;
}

void Layer(std::vector<float>& a, const std::vector<float>& b, float g) { // b on top of a, from its start
    // Stops at the shorter buffer, so a never grows: the snare's 0.25 s of noise is cut to its 0.2
    // s tone.
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        a[i] += b[i] * g;
    }
}

} // namespace

std::vector<float> RenderDrum(Drum drum, float vel, int sr, Rng& rng) {
    using T = Biquad::Type;
    std::vector<float> out;
    switch (drum) {
    case Drum::Kick:
        out = Tone(0.5, 130.0, 48.0, 0.03, 0.16, sr);
        Layer(out, NoiseHit(0.01, 0.003, 0.0005, Biquad(T::LowPass, sr, 3000, 0.7), 1.0f, sr, rng), 0.25f);
        break;
    case Drum::Rim:
        out = Tone(0.08, 480.0, 420.0, 0.01, 0.012, sr);
        Layer(out, NoiseHit(0.06, 0.01, 0.0005, Biquad(T::BandPass, sr, 2500, 1.5), 1.0f, sr, rng), 0.9f);
        break;
    case Drum::Snare:
        out = Tone(0.2, 240.0, 180.0, 0.02, 0.05, sr);
        Layer(out, NoiseHit(0.25, 0.07, 0.001, Biquad(T::BandPass, sr, 3500, 0.8), 1.0f, sr, rng), 1.6f);
        for (auto& s : out) {
            // Scales the finished mix, leaving the tone at 0.6 and the noise at 1.6 * 0.6 = 0.96.
            s *= 0.6f;
        }
        break;
    case Drum::Hat:
        out = NoiseHit(0.06, 0.018, 0.0005, Biquad(T::HighPass, sr, 7500, 0.9), 0.9f, sr, rng);
        break;
    case Drum::OpenHat:
        out = NoiseHit(0.35, 0.12, 0.001, Biquad(T::HighPass, sr, 6500, 0.9), 0.7f, sr, rng);
        break;
    case Drum::Shaker:
        out = NoiseHit(0.1, 0.03, 0.012, Biquad(T::BandPass, sr, 6000, 1.2), 1.2f, sr, rng);
        break;
    case Drum::Brush:
        out = NoiseHit(0.3, 0.09, 0.02, Biquad(T::BandPass, sr, 3000, 0.6), 0.9f, sr, rng);
        break;
    case Drum::Tick:
        out = Tone(0.02, 2400.0, 2400.0, 1.0, 0.003, sr);
        Layer(out, NoiseHit(0.02, 0.002, 0.0002, Biquad(T::HighPass, sr, 4000, 0.7), 1.0f, sr, rng), 0.6f);
        break;
    case Drum::Tom:
        out = Tone(0.6, 160.0, 95.0, 0.05, 0.22, sr);
        break;
    }
    for (auto& s : out) {
        s *= vel;
    }
    return out;
}

} // namespace soundgen
