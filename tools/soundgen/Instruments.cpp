/*
 * Renders single notes as mono buffers, with one synthesis method per family of instruments.
 * RenderNote picks the method and its constants; the method sizes its buffer from the hold time,
 * the release or a fixed ring time, then fills it sample by sample. The result is therefore often
 * longer than the hold, and a caller has to mix notes so that they overlap. For several
 * instruments velocity changes the timbre rather than the level.
 */
#include "Instruments.h"

#include <array>

namespace soundgen {

namespace {

size_t Frames(double seconds, int sampleRate) {
    return static_cast<size_t>(seconds * sampleRate) + 1;
}

// Two-operator FM electric piano with a short high "tine" pair for the attack.
std::vector<float> EPiano(double f, double hold, float vel, int sr) {
    // Higher notes die sooner: 2.4 s at 200 Hz, 1.4 s at 800 Hz, and the 0.6 s floor from 1280 Hz
    // up.
    const double decay = std::clamp(2.4 - (f - 200.0) / 600.0, 0.6, 2.6);
    const double release = 0.25;
    std::vector<float> out(Frames(hold + release + 0.05, sr));
    double pc = 0, pm = 0, pt = 0, ptm = 0;
    const double dt = 1.0 / sr;
    EnvelopeGen envelope(sr, 0.002, decay, 0.0, hold, release);
    Decay indexDecay(sr, 0.35, 0.4 + 1.6 * vel), tineDecay(sr, 0.05, 0.35 * vel);
    for (size_t i = 0; i < out.size(); ++i) {
        const double index = indexDecay.Next() + 0.25;
        const double tine = tineDecay.Next();
        const double mod = FastSin(pm);
        // Once the tine is below 1e-4, about -80 dB, its two sine lookups are skipped.
        const double s =
            FastSin(pc + index * mod) + (tine > 1e-4 ? tine * FastSin(pt + 0.5 * FastSin(ptm)) : 0.0);
        const float env = envelope.Next();
        out[i] = static_cast<float>(s) * env;
        pc += kTwoPi * f * dt;
        pm += kTwoPi * f * dt;
        pt += kTwoPi * f * 4.0 * dt;
        ptm += kTwoPi * f * 2.0 * dt;
    }
    return out;
}

// Karplus-Strong string; `brightness` shapes the pluck noise, `sustain` the loop loss.
std::vector<float> KarplusStrong(double f, double hold, float vel, int sr, Rng& rng, double brightness,
                                 double ringSeconds) {
    const double release = 0.12;
    // A string that has rung for ringSeconds is 60 dB down, so a longer hold does not lengthen the
    // buffer.
    const double total = std::min(hold, ringSeconds) + release + 0.02;
    std::vector<float> out(Frames(total, sr));
    const double period = sr / f;
    // The two-point average in the loop delays by half a sample, which is taken off the line
    // length. For 440 Hz at 44100 Hz the period is 100.23, so n is 99, frac 0.73 and the allpass
    // coefficient about 0.16.
    const auto n = static_cast<size_t>(period - 0.5);
    const double frac = period - 0.5 - static_cast<double>(n);
    // First-order allpass for the fractional part of the delay keeps the tuning exact.
    const double ap = (1.0 - frac) / (1.0 + frac);
    std::vector<float> line(std::max<size_t>(n, 2));
    // A two-pole low-passed excitation: a felt-soft pluck instead of a broadband click.
    Biquad shape(Biquad::Type::LowPass, sr, std::max(f * 2.0, 900.0 + 5000.0 * brightness * vel), 0.6);
    // Runs the filter in, so that the line is not filled with the quiet start of a filter at rest.
    for (int warm = 0; warm < 16; ++warm) {
        shape.Process(rng.Noise());
    }
    for (auto& s : line) {
        s = shape.Process(rng.Noise());
    }
    // The loss applies once per trip round the line, f times a second. At 440 Hz and 2.2 s that
    // makes 968 trips and a factor of about 0.993.
    double loss = std::pow(0.001, 1.0 / (ringSeconds * f)); // -60 dB over ringSeconds
    float apState = 0.0f, prevIn = 0.0f, prev = 0.0f;
    size_t pos = 0;
    const double dt = 1.0 / sr;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) * dt;
        if (t > hold) {
            // The release damps the string harder. Taking the minimum means a low string that
            // already loses more per trip, such as 0.87 at 41 Hz and 1.2 s, does not start to ring
            // longer.
            loss = std::min(loss, 0.985);
        }
        const float cur = line[pos];
        const float avg = static_cast<float>(loss * 0.5 * (cur + prev));
        prev = cur;
        // The allpass needs the previous input and output, so prevIn and apState may be updated
        // only after y is computed.
        const float y = static_cast<float>(ap * (avg - apState)) + prevIn;
        prevIn = avg;
        apState = y;
        line[pos] = y;
        if (++pos == line.size()) {
            pos = 0;
        }
        const double fadeIn = std::min(1.0, t / 0.003);
        out[i] = static_cast<float>(cur * fadeIn);
    }
    // Damping alone may leave the string audible at the end, so the last 20 ms are ramped down to
    // avoid a click. A shorter buffer would be ramped from its start.
    const size_t tailStart = out.size() > Frames(0.02, sr) ? out.size() - Frames(0.02, sr) : 0;
    for (size_t i = tailStart; i < out.size(); ++i) {
        out[i] *= static_cast<float>(out.size() - i) / static_cast<float>(out.size() - tailStart);
    }
    return out;
}

// Soft analogue-style pad: detuned band-limited saws through a gentle low-pass, slow swell.
std::vector<float> Pad(double f, double hold, float vel, int sr, Rng& rng, bool strings) {
    const double attack = strings ? 0.35 : 0.8;
    const double release = strings ? 0.8 : 1.6;
    std::vector<float> out(Frames(hold + release, sr));
    // Keeps the top harmonic below 0.4 of the sample rate. At 44100 Hz a 2000 Hz string note gets
    // 8 harmonics instead of 14.
    const int harmonics = std::max(1, std::min(strings ? 14 : 8, static_cast<int>(sr * 0.4 / f)));
    const Wavetable saw = Wavetable::Additive(harmonics, [](int k) { return 1.0 / k; });
    // The two offsets differ in size, so at 440 Hz the outer voices beat against the centre at
    // about 1.98 and 1.80 Hz and the movement does not repeat quickly.
    const std::array<double, 3> detune{1.0, 1.0 + 0.0045, 1.0 - 0.0041};
    // Phases are in cycles, not radians. Random starts keep the three voices from lining up at the
    // attack.
    std::array<double, 3> phase{rng.Uniform(), rng.Uniform(), rng.Uniform()};
    OnePole lp1(sr, strings ? 2600.0 : 1400.0 + 800.0 * vel), lp2(sr, strings ? 3200.0 : 2200.0);
    const double dt = 1.0 / sr;
    EnvelopeGen envelope(sr, attack, 1.0, 1.0, hold, release);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) * dt;
        const double vib = strings ? 1.0 + 0.0025 * FastSin(kTwoPi * 5.2 * t) * std::min(1.0, t / 0.6) : 1.0;
        float s = 0.0f;
        for (size_t v = 0; v < 3; ++v) {
            s += saw.At(phase[v]);
            phase[v] += f * detune[v] * vib * dt;
        }
        const float env = envelope.Next();
        out[i] = lp2.Process(lp1.Process(s * 0.22f)) * env;
    }
    return out;
}

// FM bell: inharmonic 1 : 3.5 ratio with a decaying index.
std::vector<float> Bell(double f, double hold, float vel, int sr) {
    const double decay = std::clamp(3.0 - f / 1000.0, 1.0, 3.0);
    // The bell rings on after a short hold: at 1000 Hz the decay is 2 s, so a 0.5 s note still
    // fills 3.3 s.
    std::vector<float> out(Frames(std::max(hold, decay * 1.6) + 0.1, sr));
    const double dt = 1.0 / sr;
    double pc = 0, pm = 0;
    Decay indexDecay(sr, 0.6, 2.2 * vel), ampDecay(sr, decay);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) * dt;
        const double index = indexDecay.Next();
        const double s = FastSin(pc + index * FastSin(pm));
        out[i] = static_cast<float>(s * ampDecay.Next() * std::min(1.0, t / 0.002));
        pc += kTwoPi * f * dt;
        pm += kTwoPi * f * 3.5 * dt;
    }
    return out;
}

// ratio multiplies the note frequency; decay is the time in seconds in which the amplitude falls
// to 1/e.
struct Partial {
    double ratio, amp, decay;
};

// Additive struck-bar tones (music box, marimba) with a short mallet click.
std::vector<float> Struck(double f, float vel, int sr, Rng& rng, const std::vector<Partial>& partials,
                          double length, double click) {
    std::vector<float> out(Frames(length, sr));
    const double dt = 1.0 / sr;
    for (const auto& p : partials) {
        const double pf = f * p.ratio;
        // Skips partials that would alias. At 44100 Hz the marimba's 9.9 partial disappears for
        // notes above about 2005 Hz.
        if (pf > sr * 0.45) {
            continue;
        }
        const double w = kTwoPi * pf * dt;
        const double fall = std::exp(-dt / p.decay);
        double amp = p.amp;
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] += static_cast<float>(amp) * FastSin(w * static_cast<double>(i));
            amp *= fall;
        }
    }
    Biquad bp(Biquad::Type::BandPass, sr, std::min(f * 6.0, 9000.0), 1.5);
    const size_t clickLen = std::min(out.size(), Frames(0.008, sr));
    for (size_t i = 0; i < clickLen; ++i) {
        out[i] += static_cast<float>(click * vel) * bp.Process(rng.Noise()) *
                  (1.0f - static_cast<float>(i) / static_cast<float>(clickLen));
    }
    // This ramp comes last so that it covers partials and click together and the note starts from
    // zero.
    for (size_t i = 0; i < std::min(out.size(), Frames(0.0015, sr)); ++i) {
        out[i] *= static_cast<float>(i) / static_cast<float>(Frames(0.0015, sr));
    }
    return out;
}

// Breathy flute / ocarina: nearly sinusoidal with delayed vibrato and filtered breath noise.
std::vector<float> Flute(double f, double hold, float vel, int sr, Rng& rng) {
    const double release = 0.15;
    std::vector<float> out(Frames(hold + release, sr));
    Biquad breath(Biquad::Type::BandPass, sr, std::min(f * 2.0, 8000.0), 2.0);
    const double dt = 1.0 / sr;
    double p = 0.0;
    EnvelopeGen envelope(sr, 0.06, 0.5, 0.8, hold, release);
    Decay chiffDecay(sr, 0.04);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) * dt;
        // Vibrato is absent for the first 0.25 s and reaches its full 0.4% at 0.65 s, so short
        // notes stay straight.
        const double vibDepth = 0.004 * std::clamp((t - 0.25) / 0.4, 0.0, 1.0);
        const double fi = f * (1.0 + vibDepth * FastSin(kTwoPi * 5.0 * t));
        // The overtones use multiples of the same phase and so follow the vibrato exactly.
        const double s = FastSin(p) + 0.18 * FastSin(2 * p) + 0.06 * FastSin(3 * p);
        const float env = envelope.Next();
        const auto chiff = static_cast<float>(chiffDecay.Next());
        out[i] = (static_cast<float>(s) + breath.Process(rng.Noise()) * (0.12f + 0.5f * chiff)) * env *
                 (0.7f + 0.3f * vel);
        p += kTwoPi * fi * dt;
    }
    return out;
}

// Round electric bass: fundamental with a touch of second harmonic and soft saturation.
std::vector<float> Bass(double f, double hold, float vel, int sr) {
    const double release = 0.08;
    std::vector<float> out(Frames(hold + release, sr));
    const double dt = 1.0 / sr;
    double p = 0.0;
    OnePole lp(sr, 900.0);
    EnvelopeGen envelope(sr, 0.004, 0.4, 0.65, hold, release);
    Decay brightDecay(sr, 0.08, 1.2 * vel);
    for (size_t i = 0; i < out.size(); ++i) {
        const double bright = 0.5 + brightDecay.Next();
        const double x = bright * (FastSin(p) + 0.35 * FastSin(2 * p) + 0.1 * FastSin(3 * p));
        // The curve stays below 1.3 in size: an input of 1 gives 0.65. The brighter attack is
        // driven further into it and so gains more overtones.
        const double s = x / (1.0 + std::abs(x)) * 1.3; // cheap soft clip
        const float env = envelope.Next();
        out[i] = lp.Process(static_cast<float>(s)) * env;
        p += kTwoPi * f * dt;
    }
    return out;
}

} // namespace

std::vector<float> RenderNote(Instrument instrument, double freq, double hold, float velocity, int sampleRate,
                              Rng& rng) {
    switch (instrument) {
    case Instrument::EPiano:
        return EPiano(freq, hold, velocity, sampleRate);
    case Instrument::Pluck:
        return KarplusStrong(freq, hold, velocity, sampleRate, rng, 0.45, 2.2);
    case Instrument::Harp:
        // Harp strings ring for at least 1.5 s before damping, even when the written note is
        // shorter.
        return KarplusStrong(freq, std::max(hold, 1.5), velocity, sampleRate, rng, 0.3, 3.5);
    case Instrument::Pad:
        return Pad(freq, hold, velocity, sampleRate, rng, false);
    case Instrument::Strings:
        return Pad(freq, hold, velocity, sampleRate, rng, true);
    case Instrument::Bell:
        return Bell(freq, hold, velocity, sampleRate);
    case Instrument::MusicBox:
        return Struck(freq, velocity, sampleRate, rng, {{1.0, 1.0, 1.1}, {3.0, 0.22, 0.35}, {5.4, 0.1, 0.12}},
                      2.4, 0.15);
    case Instrument::Marimba:
        return Struck(freq, velocity, sampleRate, rng,
                      {{1.0, 1.0, 0.45}, {4.0, 0.3, 0.08}, {9.9, 0.08, 0.03}}, 1.2, 0.35);
    case Instrument::Flute:
        return Flute(freq, hold, velocity, sampleRate, rng);
    case Instrument::Bass:
        return Bass(freq, hold, velocity, sampleRate);
    case Instrument::PluckBass:
        return KarplusStrong(freq, hold, velocity, sampleRate, rng, 0.12, 1.2);
    }
    // Reached only by a value outside the enumeration, since every case above returns; the note is
    // then empty.
    return {};
}

} // namespace soundgen
