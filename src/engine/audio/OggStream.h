#pragma once
// Decodes an Ogg Vorbis file a little at a time into the output device's format, so long music never
// sits decoded in memory. A looping stream runs from the last sample straight into the first.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct OggVorbis_File;
struct _SDL_AudioStream;

namespace vz {

/// The output side of a stream: what the device plays.
struct DeviceFormat {
    int frequency = 44100;
    uint16_t format = 0; // an SDL audio format (AUDIO_S16SYS, ...)
    int channels = 2;
};

/// The byte that fills silence in `format`.
uint8_t SilenceByte(uint16_t format);

class OggStream {
public:
    /// Null (with `error` set) when the file is missing or not Ogg Vorbis. Starts `startSeconds` in
    /// (wrapped for a loop; a one-shot started past its end is finished at once).
    static std::unique_ptr<OggStream> Open(const std::string& path, double startSeconds, bool loop,
                                           const DeviceFormat& device, std::string* error);
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    /// Writes `bytes` of device audio into `out`; past the end of a one-shot, silence. Runs on the
    /// audio thread.
    void Fill(uint8_t* out, int bytes);
    /// True once a one-shot has delivered its last sample.
    bool Finished() const { return finished_.load(); }

private:
    OggStream() = default;
    bool DecodeMore();

    OggVorbis_File* file_ = nullptr;
    _SDL_AudioStream* convert_ = nullptr;
    int channels_ = 0;
    bool loop_ = false;
    bool ended_ = false; // the decoder reached the end of a one-shot
    bool decodedSinceStart_ = false;
    uint8_t silence_ = 0;
    std::vector<float> interleaved_;
    std::atomic<bool> finished_{false};
};

} // namespace vz
