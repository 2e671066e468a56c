#pragma once
// Silent audio that keeps a record of every call with the engine time it was made at.
#include "engine/audio/AudioBackend.h"

#include <map>
#include <vector>

namespace vz {

class NullAudioBackend final : public AudioBackend {
public:
    enum class Op { Play, Stop, PlayOneShot, SetVolume, SetLoop };

    struct Call {
        double time; // engine time of the call
        Op op;
        AudioSourceId source;
        std::string clip; // path; empty when none
        double startSeconds = 0;
        float volume = 0; // the volume set, or the one-shot's effective volume
        bool loop = false;
    };

    /// `now` is the engine clock (game time) the record is stamped with.
    explicit NullAudioBackend(std::function<double()> now) : now_(std::move(now)) {}

    AudioSourceId CreateSource() override;
    void DestroySource(AudioSourceId source) override;
    void Play(AudioSourceId source, const std::shared_ptr<AudioClip>& clip, double startSeconds,
              bool loop) override;
    void Stop(AudioSourceId source) override;
    void PlayOneShot(AudioSourceId source, const std::shared_ptr<AudioClip>& clip,
                     float volumeScale) override;
    void SetVolume(AudioSourceId source, float volume) override;
    void SetLoop(AudioSourceId source, bool loop) override;
    /// Playing from Play until Stop, or until the clip's length has passed when it does not loop.
    bool IsPlaying(AudioSourceId source) const override;
    double Time(AudioSourceId source) const override;
    std::string Name() const override { return "null"; }

    const std::vector<Call>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    float Volume(AudioSourceId source) const;

protected:
    std::shared_ptr<AudioClip> MakeClip(const std::filesystem::path& path) override;

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double startSeconds = 0;
        double startedAt = 0;
        float volume = 1;
        bool loop = false;
        bool playing = false;
    };
    double Now() const { return now_ ? now_() : 0; }

    std::function<double()> now_;
    std::map<AudioSourceId, Voice> voices_;
    AudioSourceId next_ = 1;
    std::vector<Call> calls_;
};

} // namespace vz
