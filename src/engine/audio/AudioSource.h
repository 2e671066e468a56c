#pragma once
// A sound emitter on an object: one clip with volume and loop, plus overlapping one-shots.
#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace vz {

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    /// Whose player volume scales this source (see Audio::SetGroupVolume).
    AudioGroup group() const { return group_; }
    void SetGroup(AudioGroup group);
    /// Sends every live source's volume to the output again (after a group volume changed).
    static void RefreshVolumes();

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    /// Changing the clip stops the old one.
    void SetClip(std::shared_ptr<AudioClip> clip);
    /// The clip by resource path ("sound/bgm/03").
    void SetClip(std::string_view resourcePath);

    float volume() const { return volume_; }
    /// 0 to 1, at once.
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool playOnAwake = true;

    /// Plays the clip from `time()` (0 unless set since the last stop).
    void Play();
    void Stop();
    /// Plays `clip` once over whatever plays, at volume × `volumeScale`.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    bool isPlaying() const;
    /// Seconds into the clip.
    double time() const;
    /// Moves the play position; a playing clip jumps there.
    void SetTime(double seconds);

private:
    AudioSourceId Id();

    std::shared_ptr<AudioClip> clip_;
    float OutputVolume() const;

    float volume_ = 1;
    AudioGroup group_ = AudioGroup::Effects;
    bool loop_ = false;
    double startAt_ = 0;
    AudioBackend* backend_ = nullptr;
    AudioSourceId id_ = 0;
};

/// Registers "AudioSource" (fields clip, volume, loop, playOnAwake, time) for scene and prefab files.
void RegisterAudioComponents();

} // namespace vz
