/*
 * Imitates playback with arithmetic on the clock it is given and makes no sound. Play stores a
 * start position and a start time, from which IsPlaying and Time derive their answers on demand,
 * so no update step is needed. Playback and setting calls on known sources are also appended to a
 * record that grows until it is cleared.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace vz {

std::shared_ptr<AudioClip> NullAudioBackend::MakeClip(const std::filesystem::path& path) {
    return std::make_shared<AudioClip>(path.generic_string(), ProbeClipLength(path.string()));
}

AudioSourceId NullAudioBackend::CreateSource() {
    AudioSourceId id = next_++;
    voices_[id] = Voice{};
    return id;
}

void NullAudioBackend::DestroySource(AudioSourceId source) {
    voices_.erase(source);
}

void NullAudioBackend::Play(AudioSourceId source, const std::shared_ptr<AudioClip>& clip, double startSeconds,
                            bool loop) {
    auto it = voices_.find(source);
    if (it == voices_.end()) {
        return;
    }
    Voice& v = it->second;
    v.clip = clip;
    v.startSeconds = std::max(0.0, startSeconds);
    v.startedAt = Now();
    v.loop = loop;
    // Playing implies a non-null clip, which IsPlaying and Time rely on. A null clip is still
    // recorded, with an empty path.
    v.playing = clip != nullptr;
    calls_.push_back({Now(), Op::Play, source, clip ? clip->Path() : "", v.startSeconds, v.volume, loop});
}

void NullAudioBackend::Stop(AudioSourceId source) {
    auto it = voices_.find(source);
    if (it == voices_.end()) {
        return;
    }
    // The clip is kept, so later records for this source still name it.
    it->second.playing = false;
    calls_.push_back({Now(), Op::Stop, source, it->second.clip ? it->second.clip->Path() : "", 0,
                      it->second.volume, it->second.loop});
}

void NullAudioBackend::PlayOneShot(AudioSourceId source, const std::shared_ptr<AudioClip>& clip,
                                   float volumeScale) {
    auto it = voices_.find(source);
    if (it == voices_.end() || !clip) {
        return;
    }
    // One-shots leave the voice untouched and do not affect IsPlaying. The product is not clamped:
    // 0.8 × 2 is recorded as 1.6.
    calls_.push_back(
        {Now(), Op::PlayOneShot, source, clip->Path(), 0, it->second.volume * volumeScale, false});
}

void NullAudioBackend::SetVolume(AudioSourceId source, float volume) {
    auto it = voices_.find(source);
    if (it == voices_.end()) {
        return;
    }
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    calls_.push_back({Now(), Op::SetVolume, source, it->second.clip ? it->second.clip->Path() : "", 0,
                      it->second.volume, it->second.loop});
}

void NullAudioBackend::SetLoop(AudioSourceId source, bool loop) {
    auto it = voices_.find(source);
    if (it == voices_.end()) {
        return;
    }
    // Acts on a running clip at once: a 3 s clip started 4 s ago has ended, but turning the loop
    // on makes it play again, at 1 s.
    it->second.loop = loop;
    calls_.push_back({Now(), Op::SetLoop, source, it->second.clip ? it->second.clip->Path() : "", 0,
                      it->second.volume, loop});
}

bool NullAudioBackend::IsPlaying(AudioSourceId source) const {
    auto it = voices_.find(source);
    if (it == voices_.end() || !it->second.playing) {
        return false;
    }
    const Voice& v = it->second;
    // A 5 s clip started from 2 s at clock 10 plays until clock 13. The playing flag stays set
    // after that.
    double length = v.clip->Length();
    // A clip of unknown length plays until stopped.
    return v.loop || length <= 0 || v.startSeconds + (Now() - v.startedAt) < length;
}

double NullAudioBackend::Time(AudioSourceId source) const {
    auto it = voices_.find(source);
    if (it == voices_.end() || !it->second.playing) {
        return 0;
    }
    const Voice& v = it->second;
    double t = v.startSeconds + (Now() - v.startedAt);
    double length = v.clip->Length();
    if (length > 0) {
        // A clip that has run out reports its full length until Stop, after which the time is 0.
        t = v.loop ? std::fmod(t, length) : std::min(t, length);
    }
    return t;
}

float NullAudioBackend::Volume(AudioSourceId source) const {
    auto it = voices_.find(source);
    return it == voices_.end() ? 0 : it->second.volume;
}

} // namespace vz
