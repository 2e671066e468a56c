/*
 * Synthesises everyday sounds such as doors, steps, weather and machines, and registers them by
 * id. Struck or clicking sounds are layered from short bursts and sweeps with Add, while sustained
 * ones are computed sample by sample through filters and an envelope. Many then append silence and
 * finish with Room, in that order, because the reverb tail has to fit in the existing buffer.
 * Filters and phases are local to a call, so the Rng passed in is the only state carried from one
 * render to the next.
 */
#include "Effects.h"

namespace soundgen {

namespace {

using namespace fx;
using V = std::vector<float>;

// A footfall on a wooden floor: a dull body thud and a short heel tap.
V Step(int sr, Rng& rng, float weight) {
    V out = NoiseBurst(0.12, 0.025, 0.002, 60, 600, sr, rng);
    Add(out, Sweep(0.1, 140, 90, 0.03, sr), 0.0, 0.6f * weight, sr);
    Add(out, NoiseBurst(0.03, 0.006, 0.0005, 1500, 5000, sr, rng), 0.004, 0.35f, sr);
    return out;
}

// Two sweeps that barely change pitch stand for the resonances of the wood; the higher one dies
// out more than twice as fast as the lower.
V Knock(int sr, Rng& rng) {
    V out = NoiseBurst(0.15, 0.02, 0.0005, 200, 1400, sr, rng);
    Add(out, Sweep(0.15, 210, 180, 0.035, sr), 0.0, 0.9f, sr);
    Add(out, Sweep(0.1, 520, 480, 0.015, sr), 0.0, 0.4f, sr);
    return out;
}

V Latch(int sr, Rng& rng) {
    V out = NoiseBurst(0.04, 0.004, 0.0003, 2000, 9000, sr, rng);
    Add(out, Sweep(0.04, 2400, 2300, 0.006, sr), 0.0, 0.4f, sr);
    // The second click starts at 45 ms, after the first 40 ms buffer has ended, so the two are
    // heard apart.
    Add(out, NoiseBurst(0.04, 0.005, 0.0003, 1500, 7000, sr, rng), 0.045, 0.7f, sr);
    return out;
}

// Hinge creak: a stick-slip buzz, its rate gliding, through the resonances of the door panel.
V Creak(double seconds, int sr, Rng& rng) {
    V out = Silence(seconds, sr);
    Biquad r1(Biquad::Type::BandPass, sr, 750, 6), r2(Biquad::Type::BandPass, sr, 1600, 8),
        r3(Biquad::Type::BandPass, sr, 2900, 10);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(out.size());
        // The pulse rate in Hz starts at 55, reaches 145 halfway (55 + 90 + 0) and returns towards
        // 55, with three small waves of 15 Hz on top.
        const double rate = 55 + 90 * std::sin(std::numbers::pi * x) + 15 * std::sin(kTwoPi * 3.0 * x);
        phase += rate * (1.0 + 0.25 * rng.Noise()) / sr;
        float pulse = 0.0f;
        if (phase >= 1.0) {
            // Phase counts cycles, not radians. Subtracting 1 instead of resetting to 0 keeps the
            // remainder, so the average pulse rate stays exact.
            phase -= 1.0;
            pulse = 1.0f;
        }
        const float s = r1.Process(pulse) + 0.7f * r2.Process(pulse) + 0.4f * r3.Process(pulse);
        // The half-sine brings both ends of the creak to silence, so it can be mixed in without a
        // click.
        out[i] = s * static_cast<float>(std::sin(std::numbers::pi * x));
    }
    return out;
}

V DoorOpen(int sr, Rng& rng) {
    V out = Latch(sr, rng);
    Add(out, Creak(1.1, sr, rng), 0.12, 2.5f, sr);
    // Latch and creak end at about 1.22 s; the added 0.8 s is the space in which the room tail can
    // ring out.
    out.resize(out.size() + static_cast<size_t>(0.8 * sr));
    return Room(out, 0.25f, 0.5, sr);
}

V DoorClose(int sr, Rng& rng) {
    V out = NoiseBurst(0.3, 0.05, 0.002, 40, 900, sr, rng);
    Add(out, Sweep(0.3, 110, 60, 0.08, sr), 0.0, 1.0f, sr);
    Add(out, Latch(sr, rng), 0.02, 0.5f, sr);
    out.resize(out.size() + static_cast<size_t>(0.8 * sr));
    return Room(out, 0.35f, 0.55, sr);
}

// With count 4 and pace 0.5 the last step starts near 1.5 s. Odd steps are quieter, which tells
// the two feet apart.
V Footsteps(int sr, Rng& rng, int count, double pace, float weight) {
    V out;
    for (int i = 0; i < count; ++i) {
        // The jitter of up to 10 ms can make the first offset negative; Add then places that step
        // at 0.
        Add(out, Step(sr, rng, weight), i * pace + rng.Range(-0.01, 0.01), i % 2 ? 0.85f : 1.0f, sr);
    }
    out.resize(out.size() + static_cast<size_t>(0.5 * sr));
    return Room(out, 0.2f, 0.4, sr);
}

V KnockKnock(int sr, Rng& rng) {
    V out;
    for (int i = 0; i < 3; ++i) {
        Add(out, Knock(sr, rng), i * 0.19, i == 2 ? 1.0f : 0.85f, sr);
    }
    out.resize(out.size() + static_cast<size_t>(0.6 * sr));
    return Room(out, 0.3f, 0.5, sr);
}

// Desk telephone: an electronic trill of two tones switching sixteen times a second, twice.
V PhoneRing(int sr, Rng&) {
    V out = Silence(3.2, sr);
    double p = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sr;
        // A cycle is 1.2 s of ringing and 0.8 s of silence, so 3.2 s holds exactly two rings, 0 to
        // 1.2 and 2.0 to 3.2. Changing the length alone would cut a ring short or leave silence at
        // the end.
        const double cycle = std::fmod(t, 2.0);
        if (cycle > 1.2) {
            continue;
        }
        // One high and low pair lasts 1/16 s, so each tone sounds for about 31 ms. The phase
        // carries on across the switch, which avoids a click at each change.
        const bool hi = std::fmod(t * 16.0, 1.0) < 0.5;
        p += kTwoPi * (hi ? 1600.0 : 1300.0) / sr;
        const double env = std::min({1.0, cycle / 0.01, (1.2 - cycle) / 0.01});
        out[i] = static_cast<float>((FastSin(p) + 0.3 * FastSin(3 * p)) * env);
    }
    return out;
}

// Beats are 0.86 s apart, about 70 a minute. The second thump follows 0.26 s after the first,
// softer and slightly lower. No room is added, so the result stays dry.
V Heartbeat(int sr, Rng& rng) {
    V out;
    for (int i = 0; i < 3; ++i) {
        const double t = i * 0.86;
        Add(out, Sweep(0.25, 70, 40, 0.06, sr), t, 1.0f, sr);
        Add(out, NoiseBurst(0.1, 0.02, 0.004, 20, 200, sr, rng), t, 0.6f, sr);
        Add(out, Sweep(0.25, 62, 38, 0.05, sr), t + 0.26, 0.7f, sr);
    }
    out.resize(out.size() + static_cast<size_t>(0.3 * sr));
    return out;
}

V Thunder(int sr, Rng& rng) {
    V out = NoiseBurst(0.6, 0.12, 0.002, 600, 8000, sr, rng);
    V rumble = Silence(5.5, sr);
    Biquad lp(Biquad::Type::LowPass, sr, 220, 0.8), lp2(Biquad::Type::LowPass, sr, 500, 0.6);
    double wobble = 1.0;
    for (size_t i = 0; i < rumble.size(); ++i) {
        const double t = static_cast<double>(i) / sr;
        // A new random gain every 800 samples makes the rumble roll unevenly. The interval is in
        // samples, about 18 ms at 44100 Hz, so it shifts with the sample rate.
        if (i % 800 == 0) {
            wobble = rng.Range(0.4, 1.0);
        }
        const double env = std::min(1.0, t / 0.15) * std::exp(-t / 1.6);
        rumble[i] = lp2.Process(lp.Process(rng.Noise())) * static_cast<float>(env * wobble);
    }
    Add(out, rumble, 0.05, 4.0f, sr);
    // No padding is needed before the room: the rumble's envelope has already fallen to about 3%
    // at its end, exp(-5.5 / 1.6).
    return Room(out, 0.3f, 0.9, sr);
}

V GlassBreak(int sr, Rng& rng) {
    V out = NoiseBurst(0.25, 0.04, 0.0005, 1500, 12000, sr, rng);
    for (int i = 0; i < 40; ++i) {
        const double f = rng.Range(2500, 9000);
        // The upper partial at 2.7 times f can pass the limit in Partials, which then skips it; at
        // 44100 Hz this happens for f above 7350.
        Add(out, Partials(f, 0.3, {{1.0, 1.0, rng.Range(0.03, 0.12)}, {2.7, 0.4, 0.03}}, sr),
            rng.Range(0.0, 0.15) + (i > 25 ? rng.Range(0.1, 0.7) : 0.0),
            static_cast<float>(rng.Range(0.1, 0.35)), sr);
    }
    out.resize(out.size() + static_cast<size_t>(0.5 * sr));
    return Room(out, 0.3f, 0.5, sr);
}

V WaterSplash(int sr, Rng& rng) {
    V out = NoiseBurst(0.6, 0.12, 0.01, 300, 5000, sr, rng);
    for (int i = 0; i < 12; ++i) {
        const double f = rng.Range(500, 1500);
        // Each droplet is a 60 ms chirp rising to 2.2 times its starting pitch.
        Add(out, Sweep(0.06, f, f * 2.2, 0.015, sr), rng.Range(0.05, 0.6),
            static_cast<float>(rng.Range(0.1, 0.3)), sr);
    }
    out.resize(out.size() + static_cast<size_t>(0.4 * sr));
    return Room(out, 0.2f, 0.4, sr);
}

V WindGust(int sr, Rng& rng) {
    V out = Silence(3.5, sr);
    Biquad bp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(out.size());
        // Retuning once per 32 samples saves work while the centre moves slowly. Sample 0
        // qualifies, so the default-constructed filter is set before its first use. Halfway
        // through, the centre is 1000 Hz.
        if (i % 32 == 0) {
            bp.Set(Biquad::Type::BandPass, sr,
                   300 + 700 * std::sin(std::numbers::pi * x) + 80 * std::sin(kTwoPi * 7 * x), 3.0);
        }
        out[i] = bp.Process(rng.Noise()) * static_cast<float>(std::pow(std::sin(std::numbers::pi * x), 1.5));
    }
    return out;
}

V CameraShutter(int sr, Rng& rng) {
    V out = NoiseBurst(0.03, 0.004, 0.0003, 2500, 10000, sr, rng);
    Add(out, NoiseBurst(0.06, 0.012, 0.002, 500, 3000, sr, rng), 0.012, 0.5f, sr);
    Add(out, NoiseBurst(0.04, 0.005, 0.0003, 2000, 9000, sr, rng), 0.075, 0.9f, sr);
    Add(out, Sweep(0.2, 900, 1300, 0.08, sr), 0.11, 0.08f, sr);
    out.resize(out.size() + static_cast<size_t>(0.2 * sr));
    return Room(out, 0.15f, 0.3, sr);
}

V ClockTicking(int sr, Rng& rng) {
    V out;
    for (int i = 0; i < 8; ++i) {
        V tick = Partials(i % 2 ? 2600 : 3300, 0.05, {{1.0, 1.0, 0.006}, {1.8, 0.5, 0.004}}, sr);
        // The noise is added after Partials has applied its 32-sample fade-in, so the click keeps
        // its own faster attack of 0.2 ms.
        Add(tick, NoiseBurst(0.02, 0.002, 0.0002, 3000, 10000, sr, rng), 0.0, 0.5f, sr);
        Add(out, tick, i * 0.5, 1.0f, sr);
    }
    out.resize(out.size() + static_cast<size_t>(0.4 * sr));
    return Room(out, 0.25f, 0.4, sr);
}

V PageTurn(int sr, Rng& rng) {
    V out = Silence(0.7, sr);
    Biquad bp(Biquad::Type::BandPass, sr, 3500, 0.8);
    for (size_t i = 0; i < out.size(); ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(out.size());
        // The absolute value doubles the nine sine cycles to 18 flutters over the sound, with the
        // gain kept between 0.6 and 1.
        const double flutter = 0.6 + 0.4 * std::abs(std::sin(kTwoPi * 9.0 * x + rng.Range(-0.3, 0.3)));
        out[i] = bp.Process(rng.Noise()) * static_cast<float>(std::sin(std::numbers::pi * x) * flutter);
    }
    Add(out, NoiseBurst(0.08, 0.02, 0.002, 800, 6000, sr, rng), 0.55, 0.7f, sr);
    return out;
}

V Elevator(int sr, Rng& rng) {
    V out = Silence(3.5, sr);
    Biquad lp(Biquad::Type::LowPass, sr, 300, 0.7);
    double p = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sr;
        // The 3.5 must match the length given to Silence. If the buffer were longer, the last term
        // would go negative and the sound would swell again, inverted.
        const double env = std::min({1.0, t / 0.6, (3.5 - t) / 0.6});
        p += kTwoPi * 98.0 / sr;
        const double hum = FastSin(p) + 0.5 * FastSin(2 * p) + 0.25 * FastSin(3 * p);
        out[i] = static_cast<float>(
            (0.4 * hum * (1.0 + 0.1 * std::sin(kTwoPi * 3.0 * t)) + 0.8 * lp.Process(rng.Noise())) * env);
    }
    return out;
}

V CarPass(int sr, Rng& rng) {
    V out = Silence(4.5, sr);
    Biquad body(Biquad::Type::BandPass, sr, 700, 0.6), rum(Biquad::Type::LowPass, sr, 180, 0.7);
    double p = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(out.size());
        // A bell curve centred on the middle of the buffer. At both ends it is below 0.0002, so no
        // separate fades are needed.
        const double near = std::exp(-std::pow((x - 0.5) / 0.17, 2.0));
        // The engine tone drops from 86.4 to 73.6 Hz at the midpoint, a simple Doppler shift.
        // Since phase is accumulated, the pitch jumps but the waveform does not.
        p += kTwoPi * 80.0 * (x < 0.5 ? 1.08 : 0.92) / sr;
        out[i] = static_cast<float>(
            near * (body.Process(rng.Noise()) + 0.7 * rum.Process(rng.Noise()) + 0.2 * FastSin(p)));
    }
    return out;
}

V SwitchClick(int sr, Rng& rng) {
    V out = NoiseBurst(0.03, 0.003, 0.0002, 1500, 9000, sr, rng);
    Add(out, Sweep(0.03, 1800, 1600, 0.004, sr), 0.0, 0.5f, sr);
    out.resize(out.size() + static_cast<size_t>(0.25 * sr));
    return Room(out, 0.2f, 0.3, sr);
}

V Punch(int sr, Rng& rng) {
    V out = NoiseBurst(0.25, 0.04, 0.001, 60, 2500, sr, rng);
    Add(out, Sweep(0.25, 150, 55, 0.06, sr), 0.0, 1.2f, sr);
    out.resize(out.size() + static_cast<size_t>(0.3 * sr));
    return Room(out, 0.2f, 0.4, sr);
}

V SeaWaves(int sr, Rng& rng) {
    V out = Silence(6.0, sr);
    Biquad lp, hp(Biquad::Type::HighPass, sr, 100, 0.7);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sr;
        // Both branches equal 1 at 2.2 s, so the crest has no step. The swell drives the level and
        // the filter cutoff together: louder water is also brighter, up to 4400 Hz.
        const double swell = t < 2.2 ? std::pow(t / 2.2, 2.0) : std::exp(-(t - 2.2) / 1.3);
        if (i % 32 == 0) {
            lp.Set(Biquad::Type::LowPass, sr, 400 + 4000 * swell, 0.7);
        }
        out[i] =
            lp.Process(hp.Process(rng.Noise())) * static_cast<float>(swell * std::min(1.0, (6.0 - t) / 0.5));
    }
    return out;
}

V FireCrackle(int sr, Rng& rng) {
    // With a decay of 100 s the level falls by only about 3% over 3.5 s, which makes this burst a
    // steady bed of noise. It is halved before the crackles are mixed in, so they keep their own
    // gains.
    V out = NoiseBurst(3.5, 100.0, 0.3, 60, 700, sr, rng);
    for (auto& s : out) {
        s *= 0.5f;
    }
    for (int i = 0; i < 70; ++i) {
        // The latest crackle ends at 3.42 s, inside the bed, so the buffer does not grow and the
        // fade below still covers its true end.
        Add(out, NoiseBurst(0.02, rng.Range(0.001, 0.004), 0.0002, 1000, 9000, sr, rng), rng.Range(0.0, 3.4),
            static_cast<float>(rng.Range(0.2, 1.0)), sr);
    }
    const size_t fade = static_cast<size_t>(0.4 * sr);
    // Runs backwards from the last sample, which is multiplied by 0. The fade must not be longer
    // than the buffer, or the index would wrap.
    for (size_t i = 0; i < fade; ++i) {
        out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    return out;
}

V Impact(int sr, Rng& rng) {
    V out = NoiseBurst(2.5, 0.5, 0.003, 30, 1200, sr, rng);
    Add(out, Sweep(1.5, 90, 30, 0.4, sr), 0.0, 1.5f, sr);
    Add(out, NoiseBurst(0.3, 0.05, 0.001, 800, 8000, sr, rng), 0.0, 0.5f, sr);
    return Room(out, 0.3f, 0.8, sr);
}

} // namespace

// Assigning through the index operator means that an id already in the table is replaced. The two
// step entries share one renderer and differ in count, pace and weight.
void RegisterFoley(std::map<std::string, EffectRenderer>& t) {
    t["door_open"] = DoorOpen;
    t["door_close"] = DoorClose;
    t["footsteps"] = [](int sr, Rng& rng) { return Footsteps(sr, rng, 4, 0.5, 1.0f); };
    t["running_steps"] = [](int sr, Rng& rng) { return Footsteps(sr, rng, 8, 0.27, 0.8f); };
    t["knock"] = KnockKnock;
    t["phone_ring"] = PhoneRing;
    t["heartbeat"] = Heartbeat;
    t["thunder"] = Thunder;
    t["glass_break"] = GlassBreak;
    t["water_splash"] = WaterSplash;
    t["wind_gust"] = WindGust;
    t["camera_shutter"] = CameraShutter;
    t["clock_ticking"] = ClockTicking;
    t["page_turn"] = PageTurn;
    t["elevator_motor"] = Elevator;
    t["car_pass"] = CarPass;
    t["switch_click"] = SwitchClick;
    t["punch"] = Punch;
    t["sea_waves"] = SeaWaves;
    t["fire_crackle"] = FireCrackle;
    t["impact"] = Impact;
}

} // namespace soundgen
