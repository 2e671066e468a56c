/*
 * Turns a score into one loop of stereo audio. Notes and drum hits are rendered one at a time and
 * mixed into a dry bus and a reverb send, with lead notes also feeding an echo send. Once all
 * events are in, the reverb and then the echo are added onto the dry bus, which is returned. A
 * single random generator runs through the whole render, so the order of events is part of the
 * result.
 */
#include "Music.h"
#include "Reverb.h"

#include <cmath>

namespace soundgen {

namespace {

// Evens out the raw output levels of the instrument models.
float InstrumentGain(Instrument instrument) {
    switch (instrument) {
    case Instrument::EPiano:
        return 0.5f;
    case Instrument::Pluck:
    case Instrument::Harp:
        return 0.9f;
    case Instrument::Pad:
        return 0.3f;
    case Instrument::Strings:
        return 0.28f;
    case Instrument::Bell:
        return 0.32f;
    case Instrument::MusicBox:
        return 0.45f;
    case Instrument::Marimba:
        return 0.5f;
    case Instrument::Flute:
        return 0.38f;
    case Instrument::Bass:
        return 0.55f;
    case Instrument::PluckBass:
        return 1.1f;
    }
    // Reached only by a value outside the enum, since each instrument returns above.
    return 0.5f;
}

float DrumGain(Drum drum) {
    switch (drum) {
    case Drum::Kick:
        return 0.7f;
    case Drum::Rim:
        return 0.3f;
    case Drum::Snare:
        return 0.35f;
    case Drum::Hat:
        return 0.14f;
    case Drum::OpenHat:
        return 0.12f;
    case Drum::Shaker:
        return 0.16f;
    case Drum::Brush:
        return 0.22f;
    case Drum::Tick:
        return 0.2f;
    case Drum::Tom:
        return 0.4f;
    }
    return 0.3f;
}

// Steps are eighths, so odd whole steps are the off-beats. With swing 1, step 3 moves to 3.33, two
// thirds of the way from beat 2 to beat 4; step 2 and fractional steps such as 2.5 stay put.
double Swung(double step, double swing) {
    const double frac = step - std::floor(step / 2.0) * 2.0;
    // Off-beat eighths move towards the last third of the beat.
    return std::abs(frac - 1.0) < 1e-6 ? step + swing / 3.0 : step;
}

// The downbeat sits this far into the file, so the loop point falls between notes rather than on an onset.
constexpr double kPreRollSeconds = 0.025;

} // namespace

Stereo Perform(const Score& score, const Arrangement& arr, int sampleRate, uint64_t seed) {
    // Rounded once for the whole loop, so rounding errors of single steps don't add up in its
    // length.
    const auto frames = static_cast<size_t>(std::llround(score.steps * score.stepSeconds * sampleRate));
    Stereo dry(frames), send(frames), echoSend(frames);
    Rng rng(seed ^ 0xA5A5A5A5ULL);
    const double framesPerStep = score.stepSeconds * sampleRate;
    const double preRoll = kPreRollSeconds * sampleRate;
    for (const auto& n : score.notes) {
        // At most 4 ms either way, well inside the 25 ms pre-roll: a note on step 0 starts 21 to
        // 29 ms into the file and never before it. Drum hits get no jitter and hold the beat.
        const double jitter = rng.Range(-0.004, 0.004) * sampleRate;
        const auto start =
            static_cast<long>(std::lround(Swung(n.start, arr.swing) * framesPerStep + jitter + preRoll));
        const auto wave = RenderNote(n.instrument, MidiToHz(n.midi), n.length * score.stepSeconds, n.velocity,
                                     sampleRate, rng);
        const float g = n.gain * InstrumentGain(n.instrument);
        MixWrapped(dry, wave, start, g, n.pan);
        MixWrapped(send, wave, start, g * n.send, n.pan);
        // Matches by instrument, not by part: any other part that plays the lead's instrument is
        // echoed too, while leadB is left out if it differs.
        if (arr.echo && n.instrument == arr.lead) {
            MixWrapped(echoSend, wave, start, g * 0.5f, n.pan);
        }
    }
    for (const auto& h : score.hits) {
        const auto start =
            static_cast<long>(std::lround(Swung(h.start, arr.swing) * framesPerStep + preRoll));
        const auto wave = RenderDrum(h.drum, h.velocity, sampleRate, rng);
        MixWrapped(dry, wave, start, DrumGain(h.drum), h.pan);
        MixWrapped(send, wave, start, DrumGain(h.drum) * 0.15f, h.pan);
    }
    ReverbSettings rs;
    rs.roomSize = arr.roomSize;
    rs.damping = 0.5;
    AddReverb(dry, send, rs, sampleRate, arr.reverbWet, true);
    if (arr.echo) {
        // Three eighths between repeats keeps the echo in tempo: 0.75 s when a step lasts 0.25 s.
        AddEcho(dry, echoSend, score.stepSeconds * 3.0, 0.38f, 0.35f, sampleRate, true);
    }
    return dry;
}

} // namespace soundgen
