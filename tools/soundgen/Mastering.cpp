/*
 * Brings a finished stereo buffer to a target loudness under a peak ceiling, by one route for
 * loops and another for one-shots. Both centre each channel on zero, measure K-weighted power and
 * turn the distance to the target into a single gain. A loop takes that gain in full and then has
 * its peaks pulled down by a limiter that wraps round the ends. A one-shot has the gain capped
 * instead and its edges faded. Buffers are changed in place.
 */
#include "Mastering.h"

#include <algorithm>
#include <numeric>

namespace soundgen {

namespace {

void RemoveDc(std::vector<float>& x) {
    // An empty channel would divide by zero below.
    if (x.empty()) {
        return;
    }
    // The 0.0 start value makes the sum run in double, so long buffers don't lose small samples to
    // float rounding.
    const double mean = std::accumulate(x.begin(), x.end(), 0.0) / static_cast<double>(x.size());
    for (auto& s : x) {
        s = static_cast<float>(s - mean);
    }
}

void Scale(Stereo& b, float g) {
    for (size_t i = 0; i < b.Frames(); ++i) {
        b.l[i] *= g;
        b.r[i] *= g;
    }
}

// Gain curve that keeps every frame under `ceiling`: a min-filter of radius w, then a moving average of
// radius w/2, so the smoothed gain never exceeds what the loudest nearby frame needs.
void LimitCircular(Stereo& b, int sampleRate, float ceiling) {
    const size_t n = b.Frames();
    // 4 ms to each side: 176 frames at 44.1 kHz, with h = 88 below. A peak of 1.25 under a ceiling
    // of 1.0 needs a gain of 0.8 over that whole span, so the average has already settled at 0.8
    // when the peak arrives.
    const auto w = static_cast<long>(0.004 * sampleRate);
    std::vector<float> g(n, 1.0f);
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        const float peak = std::max(std::abs(b.l[i]), std::abs(b.r[i]));
        if (peak <= ceiling) {
            continue;
        }
        any = true;
        const float need = ceiling / peak;
        for (long j = -w; j <= w; ++j) {
            const auto k =
                static_cast<size_t>((static_cast<long>(i) + j + static_cast<long>(n)) % static_cast<long>(n));
            g[k] = std::min(g[k], need);
        }
    }
    if (!any) {
        return;
    }
    const long h = w / 2;
    std::vector<double> prefix(n + 1, 0.0);
    for (size_t i = 0; i < n; ++i) {
        prefix[i + 1] = prefix[i] + g[i];
    }
    const auto sumRange = [&](long a, long c) { // inclusive, may wrap
        const auto ln = static_cast<long>(n);
        a = (a % ln + ln) % ln;
        c = (c % ln + ln) % ln;
        if (a <= c) {
            return prefix[static_cast<size_t>(c + 1)] - prefix[static_cast<size_t>(a)];
        }
        // The range runs over the loop point. With n = 10 and h = 2, frame 0 asks for -2..2, which
        // becomes a = 8, c = 2 and sums frames 8, 9, 0, 1 and 2.
        return prefix[n] - prefix[static_cast<size_t>(a)] + prefix[static_cast<size_t>(c + 1)];
    };
    for (size_t i = 0; i < n; ++i) {
        const auto gi = static_cast<float>(sumRange(static_cast<long>(i) - h, static_cast<long>(i) + h) /
                                           static_cast<double>(2 * h + 1));
        b.l[i] *= gi;
        b.r[i] *= gi;
    }
}

} // namespace

namespace {

// Mean K-weighted power of both channels per block of `blockFrames`.
std::vector<double> WeightedBlockPower(const Stereo& buffer, int sampleRate, size_t blockFrames) {
    // Rounds up so a partial last block is counted; an empty buffer still yields one block of zero
    // power, which keeps power[0] valid.
    const size_t blocks = std::max<size_t>(1, (buffer.Frames() + blockFrames - 1) / blockFrames);
    std::vector<double> power(blocks, 0.0);
    for (const auto* ch : {&buffer.l, &buffer.r}) {
        // Fresh filters for each channel, so the left channel's ringing doesn't leak into the
        // right one's measurement.
        Biquad shelf(Biquad::Type::HighShelf, sampleRate, 1681.97, 0.7072, 4.0);
        Biquad hp(Biquad::Type::HighPass, sampleRate, 38.13, 0.5003);
        for (size_t i = 0; i < ch->size(); ++i) {
            const double y = hp.Process(shelf.Process((*ch)[i]));
            // Divides by the full block length even in a partial last block, which therefore reads
            // quieter than it sounds.
            power[i / blockFrames] += y * y / static_cast<double>(blockFrames);
        }
    }
    return power;
}

double ToLufs(double power) {
    // The floor keeps log10 away from zero; digital silence reads about -120.7.
    return -0.691 + 10.0 * std::log10(std::max(power, 1e-12));
}

} // namespace

double LoudnessLufs(const Stereo& buffer, int sampleRate) {
    const auto power = WeightedBlockPower(buffer, sampleRate, std::max<size_t>(1, buffer.Frames()));
    return ToLufs(power[0]);
}

double ActiveLoudnessLufs(const Stereo& buffer, int sampleRate) {
    const auto power = WeightedBlockPower(buffer, sampleRate, static_cast<size_t>(0.05 * sampleRate));
    const double loudest = *std::max_element(power.begin(), power.end());
    double sum = 0.0;
    int count = 0;
    for (double p : power) {
        // A hundredth of the power is 20 dB down. Gaps and faint tails drop out, so they don't
        // drag the mean down and inflate the gain.
        if (p >= loudest * 0.01) {
            sum += p;
            ++count;
        }
    }
    return ToLufs(sum / std::max(1, count));
}

void MasterLoop(Stereo& buffer, int sampleRate, double targetLufs, float ceiling) {
    RemoveDc(buffer.l);
    RemoveDc(buffer.r);
    const double lufs = LoudnessLufs(buffer, sampleRate);
    Scale(buffer, static_cast<float>(DbToGain(targetLufs - lufs)));
    // Must come after the scaling, which can lift peaks over the ceiling. Loudness isn't measured
    // again, so a loop that needs limiting ends a little under the target.
    LimitCircular(buffer, sampleRate, ceiling);
}

void MasterOneShot(Stereo& buffer, int sampleRate, double targetLufs, float ceiling) {
    RemoveDc(buffer.l);
    RemoveDc(buffer.r);
    // Starts just above zero so that ceiling / maxAbs stays finite for a silent clip.
    float maxAbs = 1e-9f;
    for (size_t i = 0; i < buffer.Frames(); ++i) {
        maxAbs = std::max({maxAbs, std::abs(buffer.l[i]), std::abs(buffer.r[i])});
    }
    const auto gain = static_cast<float>(DbToGain(targetLufs - ActiveLoudnessLufs(buffer, sampleRate)));
    // Short, sharp sounds reach the peak ceiling before the loudness target; they stay at the ceiling.
    Scale(buffer, std::min(gain, ceiling / maxAbs));
    // DC removal shifts the edges; ramp both ends so the clip starts and stops at zero.
    const size_t fadeIn = std::min(buffer.Frames(), static_cast<size_t>(0.002 * sampleRate));
    const size_t fadeOut = std::min(buffer.Frames(), static_cast<size_t>(0.02 * sampleRate));
    for (size_t i = 0; i < fadeIn; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fadeIn);
        buffer.l[i] *= g;
        buffer.r[i] *= g;
    }
    for (size_t i = 0; i < fadeOut; ++i) {
        const size_t k = buffer.Frames() - 1 - i;
        // Counts inwards from the last frame, which gets a gain of exactly 0. Both ramps only
        // lower levels, so the peak ceiling still holds.
        const float g = static_cast<float>(i) / static_cast<float>(fadeOut);
        buffer.l[k] *= g;
        buffer.r[k] *= g;
    }
}

} // namespace soundgen
