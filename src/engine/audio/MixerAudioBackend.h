#pragma once
// Sound through SDL_mixer: every source mixes clips on channels of its own, so two music sources can
// cross-fade and one-shots overlap. Short clips are decoded whole; long Ogg clips (music) are streamed.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/OggStream.h"

#include <atomic>
#include <map>
#include <vector>

struct Mix_Chunk;

namespace vz {

class MixerAudioBackend final : public AudioBackend {
public:
    /// Null when no audio device can be opened (the caller falls back to silence).
    static std::unique_ptr<MixerAudioBackend> Open(std::string* error);
    ~MixerAudioBackend() override;

    AudioSourceId CreateSource() override;
    void DestroySource(AudioSourceId source) override;
    void Play(AudioSourceId source, const std::shared_ptr<AudioClip>& clip, double startSeconds,
              bool loop) override;
    void Stop(AudioSourceId source) override;
    void PlayOneShot(AudioSourceId source, const std::shared_ptr<AudioClip>& clip,
                     float volumeScale) override;
    void SetVolume(AudioSourceId source, float volume) override;
    void SetLoop(AudioSourceId source, bool loop) override;
    bool IsPlaying(AudioSourceId source) const override;
    double Time(AudioSourceId source) const override;
    void Update() override;
    std::string Name() const override { return "sdl_mixer"; }

protected:
    std::shared_ptr<AudioClip> MakeClip(const std::filesystem::path& path) override;

private:
    class Clip;
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        Mix_Chunk* chunk = nullptr;        // what the channel plays: the clip's, or a part/rotation of it
        std::vector<uint8_t> rotated;      // samples of a looping play that starts inside the clip
        std::unique_ptr<OggStream> stream; // a streamed clip, fed to the channel by an effect
        bool ownsChunk = false;
        int channel = -1;
        double startSeconds = 0;
        float volume = 1;
        bool loop = false;
        std::vector<std::pair<int, Mix_Chunk*>> oneShots;
    };

    MixerAudioBackend(const DeviceFormat& device, int bytesPerSecond);
    bool PlayStreamed(Voice& voice);
    int FreeChannel();
    void StartOnChannel(int channel, Mix_Chunk* chunk, int loops);
    void ReleaseVoiceChunk(Voice& voice);
    bool ChannelPlays(int channel, Mix_Chunk* chunk) const;
    void KeepDecodedWithinBudget(const std::shared_ptr<AudioClip>& used);

    DeviceFormat device_;
    int bytesPerSecond_;
    std::vector<uint8_t> carrierSamples_; // silence that a streamed voice's channel loops
    Mix_Chunk* carrier_ = nullptr;
    int channels_ = 0;
    std::vector<std::unique_ptr<std::atomic<uint64_t>>> played_; // bytes mixed per channel since its start
    std::map<AudioSourceId, Voice> voices_;
    std::vector<std::weak_ptr<AudioClip>> decoded_; // clips holding samples, least recently used first
    AudioSourceId next_ = 1;
};

} // namespace vz
