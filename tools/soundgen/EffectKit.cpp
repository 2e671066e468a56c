/*
 * Builds short mono buffers from noise, sine sweeps, FM tones and decaying partials, for effect
 * renderers to layer into finished sounds. A renderer typically makes one layer, mixes others in
 * with Add, lengthens the buffer with silence and passes it through Room last. Times are in
 * seconds and become sample counts through the rate passed to each helper. The id table is filled
 * by the two Register functions on first use.
 */
#include "Effects.h"
#include "Reverb.h"

namespace soundgen {

namespace fx {

std::vector<float> Silence(double seconds, int sr) {
    return std::vector<float>(static_cast<size_t>(seconds * sr) + 1);
}

// Grows dst when src runs past its end, so callers may start from an empty vector; any gap before
// src is silent. A negative time is clamped to 0.
void Add(std::vector<float>& dst, const std::vector<float>& src, double at, float gain, int sr) {
    const auto start = static_cast<size_t>(std::max(0.0, at) * sr);
    if (dst.size() < start + src.size()) {
        dst.resize(start + src.size(), 0.0f);
    }
    for (size_t i = 0; i < src.size(); ++i) {
        dst[start + i] += src[i] * gain;
    }
}

std::vector<float> NoiseBurst(double seconds, double decay, double attack, double lowHz, double highHz,
                              int sr, Rng& rng) {
    auto out = Silence(seconds, sr);
    Biquad hp(Biquad::Type::HighPass, sr, lowHz, 0.7), lp(Biquad::Type::LowPass, sr, highHz, 0.7);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sr;
        const double env = std::min(1.0, t / std::max(attack, 1e-5)) * std::exp(-t / decay);
        out[i] = lp.Process(hp.Process(rng.Noise())) * static_cast<float>(env);
    }
    return out;
}

// The glide is exponential, so f0 and f1 must be non-zero and of the same sign. Adding up phase
// per sample keeps the wave continuous as the pitch moves.
std::vector<float> Sweep(double seconds, double f0, double f1, double decay, int sr) {
    auto out = Silence(seconds, sr);
    double p = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(out.size());
        const double t = static_cast<double>(i) / sr;
        p += kTwoPi * (f0 * std::pow(f1 / f0, x)) / sr;
        out[i] = FastSin(p) * static_cast<float>(std::exp(-t / decay) * std::min(1.0, t / 0.001));
    }
    return out;
}

std::vector<float> BellTone(double f, double seconds, double ratio, double index, double decay, int sr) {
    auto out = Silence(seconds, sr);
    double pc = 0.0, pm = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sr;
        // The modulation index dies away 2.5 times as fast as the level, so the tone turns purer
        // while it still rings.
        const double idx = index * std::exp(-t / (decay * 0.4));
        out[i] = FastSin(pc + idx * FastSin(pm)) *
                 static_cast<float>(std::exp(-t / decay) * std::min(1.0, t / 0.001));
        pc += kTwoPi * f / sr;
        pm += kTwoPi * f * ratio / sr;
    }
    return out;
}

std::vector<float> Partials(double f, double seconds, const std::vector<std::array<double, 3>>& partials,
                            int sr) {
    auto out = Silence(seconds, sr);
    for (const auto& p : partials) { // ratio, amplitude, decay
        const double w = kTwoPi * f * p[0] / sr;
        // Partials near the Nyquist limit are dropped to avoid aliasing; at 44100 Hz the cut is
        // 19845 Hz.
        if (f * p[0] > sr * 0.45) {
            continue;
        }
        const double fall = std::exp(-1.0 / (p[2] * sr));
        double a = p[1];
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] += static_cast<float>(a) * FastSin(w * static_cast<double>(i));
            a *= fall;
        }
    }
    for (size_t i = 0; i < std::min<size_t>(out.size(), 32); ++i) {
        out[i] *= static_cast<float>(i) / 32.0f;
    }
    return out;
}

std::vector<float> Room(const std::vector<float>& dry, float wet, double size, int sr) {
    Stereo in(dry.size()), out(dry.size());
    in.l = dry;
    in.r = dry;
    out.l = dry;
    out.r = dry;
    AddReverb(out, in, ReverbSettings{size, 0.5, 0.0}, sr, wet, false);
    return out.l;
}

} // namespace fx

const std::map<std::string, EffectRenderer>& EffectRenderers() {
    // Built once, on the first call; the returned reference stays valid until program exit.
    static const std::map<std::string, EffectRenderer> table = [] {
        std::map<std::string, EffectRenderer> t;
        RegisterFoley(t);
        RegisterCues(t);
        return t;
    }();
    return table;
}

} // namespace soundgen
