#pragma once
// Sound output behind one interface: SDL_mixer, or a null backend that records what it is asked.
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace vz {

using AudioSourceId = uint32_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// The clip of a file, one per path (decoded when first played); null, logged once, when missing.
    std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& path);
    /// Drops decoded clips that nothing holds any more.
    void ReleaseUnusedClips();

    /// A voice with its own clip, volume and loop setting.
    virtual AudioSourceId CreateSource() = 0;
    virtual void DestroySource(AudioSourceId source) = 0;
    /// Starts `clip` from `startSeconds` into it, replacing what the source played.
    virtual void Play(AudioSourceId source, const std::shared_ptr<AudioClip>& clip, double startSeconds,
                      bool loop) = 0;
    /// Stops the clip and the one-shots of the source.
    virtual void Stop(AudioSourceId source) = 0;
    /// Plays `clip` once over whatever the source is playing; `volumeScale` multiplies the volume.
    virtual void PlayOneShot(AudioSourceId source, const std::shared_ptr<AudioClip>& clip,
                             float volumeScale) = 0;
    /// 0 to 1; applies at once to everything the source plays.
    virtual void SetVolume(AudioSourceId source, float volume) = 0;
    virtual void SetLoop(AudioSourceId source, bool loop) = 0;
    /// True while the source's clip (not its one-shots) plays.
    virtual bool IsPlaying(AudioSourceId source) const = 0;
    /// Seconds into the source's clip.
    virtual double Time(AudioSourceId source) const = 0;
    /// Once a frame.
    virtual void Update() {}
    virtual std::string Name() const = 0;

protected:
    virtual std::shared_ptr<AudioClip> MakeClip(const std::filesystem::path& path) = 0;

private:
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;
    std::unordered_set<std::string> reportedMissing_;
};

/// The SDL_mixer backend (its device opens on a worker thread; without a device it goes on silently, as
/// the null backend), or, headless, the null backend. `now` gives the engine time for the null record.
std::unique_ptr<AudioBackend> CreateAudioBackend(bool headless, std::function<double()> now);

} // namespace vz
