#pragma once
// Sound through SDL_mixer: every source mixes clips on channels of its own, so two music sources can
// cross-fade and one-shots overlap. Short clips are decoded whole; long Ogg clips (music) are streamed.
// The device opens on a worker thread; without one the backend plays silently as the null backend does.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioDeviceOpening.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OggStream.h"

#include <atomic>
#include <map>
#include <vector>

struct Mix_Chunk;

namespace vz {

class MixerAudioBackend final : public AudioBackend {
public:
    /// Starts opening the device and returns at once. Play and PlayOneShot wait for the open; every
    /// other call does not. When no device opens (logged once) the backend goes on as a null backend
    /// stamped with `now`, and the clips and sources handed out before stay valid. `beforeOpen` runs
    /// first on the opening thread (tests hold the open with it).
    explicit MixerAudioBackend(std::function<double()> now, std::function<void()> beforeOpen = {});
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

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
    /// "sdl_mixer"; "null" once the open has failed.
    std::string Name() const override { return silent_ ? silent_->Name() : "sdl_mixer"; }
    /// Waits for the open; true when a device plays the sound.
    bool WaitForDevice() { return DeviceOpen(true); }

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
        AudioSourceId silentId = 0; // the source's twin in `silent_`
    };

    /// Takes the open's result once it has come (`wait`: blocks until it has); true when a device plays.
    bool DeviceOpen(bool wait);
    void TakeDevice(const OpenedAudioDevice& opened);
    void GoSilent(const std::string& error);
    bool PlayStreamed(Voice& voice);
    int FreeChannel();
    void StartOnChannel(int channel, Mix_Chunk* chunk, int loops);
    void ReleaseVoiceChunk(Voice& voice);
    bool ChannelPlays(int channel, Mix_Chunk* chunk) const;
    void KeepDecodedWithinBudget(const std::shared_ptr<AudioClip>& used);

    std::function<double()> now_;
    std::unique_ptr<AudioDeviceOpening> opening_; // kept to the end: a failed open is undone meanwhile
    bool taken_ = false;                          // the open's result has been taken
    bool open_ = false;
    std::unique_ptr<NullAudioBackend> silent_; // set when no device opened
    DeviceFormat device_;
    int bytesPerSecond_ = 0;
    std::vector<uint8_t> carrierSamples_; // silence that a streamed voice's channel loops
    Mix_Chunk* carrier_ = nullptr;
    int channels_ = 0;
    std::vector<std::unique_ptr<std::atomic<uint64_t>>> played_; // bytes mixed per channel since its start
    std::map<AudioSourceId, Voice> voices_;
    std::vector<std::weak_ptr<AudioClip>> decoded_; // clips holding samples, least recently used first
    AudioSourceId next_ = 1;
};

} // namespace vz
