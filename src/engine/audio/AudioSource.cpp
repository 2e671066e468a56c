/*
 * Connects a scene component to a voice in the current audio backend. The voice is created lazily
 * by Id(), and the component keeps its own clip, volume, loop flag and start position so that it
 * can set up a new voice when the backend is replaced. Since an id means something only to the
 * backend that issued it, calls using a stored id first check that backend_ is still the current
 * one.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>
#include <vector>

namespace vz {

namespace {
std::vector<AudioSource*>& LiveSources() {
    static std::vector<AudioSource*> sources;
    return sources;
}
} // namespace

AudioSource::AudioSource() {
    LiveSources().push_back(this);
}

void AudioSource::RefreshVolumes() {
    for (AudioSource* s : LiveSources()) {
        // Sources without a voice in the current backend are skipped; Id() gives them the right
        // volume when it creates one.
        if (s->id_ != 0 && s->backend_ == &Audio::Backend()) {
            s->backend_->SetVolume(s->id_, s->OutputVolume());
        }
    }
}

void AudioSource::SetGroup(AudioGroup group) {
    group_ = group;
    Audio::Backend().SetVolume(Id(), OutputVolume());
}

float AudioSource::OutputVolume() const {
    // With a source volume of 0.5 and a group volume of 0.8 the voice gets 0.4.
    return volume_ * Audio::GroupVolume(group_);
}

AudioSource::~AudioSource() {
    std::erase(LiveSources(), this);
    // The backend may already be gone at shutdown; only the current one knows this id.
    if (id_ != 0 && backend_ == &Audio::Backend()) {
        backend_->DestroySource(id_);
    }
}

// An id of 0 stands for no voice yet. A new voice knows nothing of earlier settings, so volume and
// loop are sent again.
AudioSourceId AudioSource::Id() {
    AudioBackend& backend = Audio::Backend();
    if (backend_ != &backend || id_ == 0) {
        backend_ = &backend;
        id_ = backend.CreateSource();
        backend.SetVolume(id_, OutputVolume());
        backend.SetLoop(id_, loop_);
    }
    return id_;
}

void AudioSource::Awake() {
    if (playOnAwake && clip_) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again neither interrupts it nor loses a pending start position.
    if (clip == clip_) {
        return;
    }
    if (isPlaying()) {
        Stop();
    }
    clip_ = std::move(clip);
    startAt_ = 0;
}

void AudioSource::SetClip(std::string_view resourcePath) {
    SetClip(Audio::LoadClip(resourcePath));
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    Audio::Backend().SetVolume(Id(), OutputVolume());
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    Audio::Backend().SetLoop(Id(), loop_);
}

void AudioSource::Play() {
    // Must come before backend_ is used, as Id() is what points it at the current backend.
    AudioSourceId id = Id();
    backend_->Play(id, clip_, startAt_, loop_);
    // The start position serves one Play; the next begins at 0 unless SetTime is called again.
    startAt_ = 0;
}

void AudioSource::Stop() {
    if (id_ != 0 && backend_ == &Audio::Backend()) {
        backend_->Stop(id_);
    }
    startAt_ = 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (clip) {
        AudioSourceId id = Id();
        backend_->PlayOneShot(id, clip, volumeScale);
    }
}

bool AudioSource::isPlaying() const {
    return id_ != 0 && backend_ == &Audio::Backend() && backend_->IsPlaying(id_);
}

double AudioSource::time() const {
    return isPlaying() ? backend_->Time(id_) : startAt_;
}

// While playing, seeks by restarting the clip at the new position; otherwise the position waits
// for the next Play. Negative times become 0.
void AudioSource::SetTime(double seconds) {
    seconds = std::max(0.0, seconds);
    if (isPlaying()) {
        backend_->Play(id_, clip_, seconds, loop_);
        return;
    }
    startAt_ = seconds;
}

void RegisterAudioComponents() {
    ComponentRegistry::Register<AudioSource>("AudioSource", [](AudioSource& a, const FieldReader& r) {
        std::string clip;
        r("clip", clip);
        if (!clip.empty()) {
            // The clip is set before the time, because SetClip resets the start position to 0.
            a.SetClip(std::string_view(clip));
        }
        float volume = a.volume();
        r("volume", volume);
        a.SetVolume(volume);
        bool loop = a.loop();
        r("loop", loop);
        a.SetLoop(loop);
        r("playOnAwake", a.playOnAwake);
        double time = 0;
        r("time", time);
        a.SetTime(time);
        bool enabled = a.enabled();
        r("enabled", enabled);
        a.SetEnabled(enabled);
    });
}

} // namespace vz
