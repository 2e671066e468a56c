/*
 * Adds reverb and echo from a send buffer onto an output buffer, leaving what is already there in
 * place. The reverb feeds one mono input to two filter banks with slightly different delays, and
 * the echo bounces between two delay lines. For a loop, both first run over its final seconds
 * without output, so their delay lines are already full when frame 0 is written. Without that, a
 * tail is cut where the buffer ends.
 */
#include "Reverb.h"

#include <array>

namespace soundgen {

namespace {

// A delay line that feeds back on itself, giving a train of decaying repeats. The size must be at
// least 1, as Process reads a slot before it advances.
class Comb {
public:
    explicit Comb(size_t size) : buf_(size, 0.0f) {}
    float Process(float x, float feedback, float damp) {
        const float y = buf_[pos_];
        // One-pole low-pass inside the feedback path: highs lose a bit more on each trip, so the
        // tail darkens as it decays.
        store_ = y * (1.0f - damp) + store_ * damp;
        buf_[pos_] = x + store_ * feedback;
        if (++pos_ == buf_.size()) {
            pos_ = 0;
        }
        return y;
    }

private:
    std::vector<float> buf_;
    size_t pos_ = 0;
    float store_ = 0.0f;
};

class Allpass {
public:
    explicit Allpass(size_t size) : buf_(size, 0.0f) {}
    // Smears each input into several. A single 1 comes out as -1 at once, 1 after one buffer
    // length, 0.5 after two, then halves each time.
    float Process(float x) {
        const float b = buf_[pos_];
        const float y = -x + b;
        buf_[pos_] = x + b * 0.5f;
        if (++pos_ == buf_.size()) {
            pos_ = 0;
        }
        return y;
    }

private:
    std::vector<float> buf_;
    size_t pos_ = 0;
};

// Classic Schroeder-Moorer tunings, given for 44.1 kHz.
constexpr std::array<int, 8> kCombTuning{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllpassTuning{556, 441, 341, 225};
// Added to every right-hand delay (1116 becomes 1139), so the two sides ring differently and a
// mono input comes out wide.
constexpr int kStereoSpread = 23;
// Long enough for the longest tail (room 0.92) to fall below -60 dB.
constexpr double kWarmUpSeconds = 8.0;

// One side of the reverb: the combs run in parallel and are summed to build the decay, then the
// allpasses run in series to thicken it.
struct Channel {
    std::vector<Comb> combs;
    std::vector<Allpass> allpasses;
    Channel(double scale, int spread) {
        for (int t : kCombTuning) {
            // Scaling keeps delay times equal at other rates: 1116 samples become 1214 at 48 kHz.
            combs.emplace_back(static_cast<size_t>((t + spread) * scale));
        }
        for (int t : kAllpassTuning) {
            allpasses.emplace_back(static_cast<size_t>((t + spread) * scale));
        }
    }
    float Process(float x, float feedback, float damp) {
        float acc = 0.0f;
        for (auto& c : combs) {
            acc += c.Process(x, feedback, damp);
        }
        for (auto& a : allpasses) {
            acc = a.Process(acc);
        }
        return acc;
    }
};

} // namespace

void AddReverb(Stereo& out, const Stereo& send, const ReverbSettings& settings, int sampleRate, float wet,
               bool circular) {
    const double scale = sampleRate / 44100.0;
    Channel left(scale, 0), right(scale, kStereoSpread);
    // Room sizes 0..1 map to 0.7..0.98. The feedback must stay below 1 or the tail would never die
    // away.
    const auto feedback = static_cast<float>(0.7 + 0.28 * settings.roomSize);
    const auto damp = static_cast<float>(0.4 * settings.damping);
    // Width 1 gives w2 = 0 and keeps the sides apart; width 0 makes w1 and w2 equal, so both
    // outputs are the same.
    const float w1 = wet * static_cast<float>(0.5 * (1.0 + settings.width)) * 0.045f;
    const float w2 = wet * static_cast<float>(0.5 * (1.0 - settings.width)) * 0.045f;
    const size_t n = send.Frames();
    // For a loop, first run over its last seconds without output: the real pass then starts with the tail
    // that the loop's own end leaves, exactly as when it plays round.
    const size_t warm = circular ? std::min(n, static_cast<size_t>(kWarmUpSeconds * sampleRate)) : 0;
    for (size_t k = 0; k < warm + n; ++k) {
        const bool emit = k >= warm;
        // With n = 1000 and warm = 300, k = 0..299 reads frames 700..999 silently, then k = 300
        // starts output at frame 0.
        const size_t i = emit ? k - warm : n - warm + k;
        {
            const float in = (send.l[i] + send.r[i]);
            const float yl = left.Process(in, feedback, damp);
            const float yr = right.Process(in, feedback, damp);
            if (emit) {
                out.l[i] += yl * w1 + yr * w2;
                out.r[i] += yr * w1 + yl * w2;
            }
        }
    }
}

void AddEcho(Stereo& out, const Stereo& send, double delaySeconds, float feedback, float wet, int sampleRate,
             bool circular) {
    const auto d = static_cast<size_t>(delaySeconds * sampleRate);
    std::vector<float> bl(d, 0.0f), br(d, 0.0f);
    OnePole toneL(sampleRate, 3500.0), toneR(sampleRate, 3500.0);
    size_t pos = 0;
    const size_t n = send.Frames();
    const size_t warm = circular ? std::min(n, static_cast<size_t>(kWarmUpSeconds * sampleRate)) : 0;
    for (size_t k = 0; k < warm + n; ++k) {
        const bool emit = k >= warm;
        const size_t i = emit ? k - warm : n - warm + k;
        {
            const float yl = bl[pos], yr = br[pos];
            // Ping-pong: the left input enters left, each repeat crosses sides.
            bl[pos] = toneL.Process(0.5f * (send.l[i] + send.r[i]) + yr * feedback);
            // Uses the yl read before the left slot was overwritten. With feedback 0.38 and
            // filtering aside, an input of 1 is heard left at 1, right at 0.38, then left at
            // 0.144, each scaled by wet.
            br[pos] = toneR.Process(yl * feedback);
            if (++pos == d) {
                pos = 0;
            }
            if (emit) {
                out.l[i] += yl * wet;
                out.r[i] += yr * wet;
            }
        }
    }
}

} // namespace soundgen
