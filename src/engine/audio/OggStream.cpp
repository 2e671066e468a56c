/*
 * Streams a Vorbis file by decoding small blocks on demand and passing them through an SDL audio
 * stream, which converts them to the device's rate, format and channel count. Open positions the
 * decoder; after that, Fill calls DecodeMore until enough converted bytes are waiting, then takes
 * them out. The end comes in two steps: ended_ stops the decoding, and finished_ follows once the
 * converter is drained.
 */
#include "engine/audio/OggStream.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>

namespace vz {

namespace {

constexpr int DECODE_FRAMES = 2048;

} // namespace

uint8_t SilenceByte(uint16_t format) {
    return format == AUDIO_U8 ? 0x80 : 0; // the mixer's formats are signed, or unsigned 8-bit
}

std::unique_ptr<OggStream> OggStream::Open(const std::string& path, double startSeconds, bool loop,
                                           const DeviceFormat& device, std::string* error) {
    auto stream = std::unique_ptr<OggStream>(new OggStream());
    stream->file_ = new OggVorbis_File;
    // A failed open leaves nothing to close, so the struct is freed and nulled here; otherwise the
    // destructor would call ov_clear on it.
    if (ov_fopen(path.c_str(), stream->file_) != 0) {
        delete stream->file_;
        stream->file_ = nullptr;
        *error = "not an Ogg Vorbis file";
        return nullptr;
    }
    const vorbis_info* info = ov_info(stream->file_, -1);
    stream->channels_ = info->channels;
    stream->loop_ = loop;
    stream->convert_ =
        SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(info->channels), static_cast<int>(info->rate),
                           device.format, static_cast<Uint8>(device.channels), device.frequency);
    if (!stream->convert_) {
        *error = SDL_GetError();
        return nullptr;
    }
    stream->silence_ = SilenceByte(device.format);

    const ogg_int64_t total = ov_pcm_total(stream->file_, -1);
    auto start = static_cast<ogg_int64_t>(std::llround(std::max(0.0, startSeconds) * info->rate));
    // At 44100 Hz, 25 s into a 10 s loop gives 1102500 % 441000 = 220500, which is 5 s in. The
    // total > 0 test keeps a zero or negative length out of the remainder.
    if (total > 0 && start >= total) {
        if (!loop) {
            stream->ended_ = true;
            stream->finished_ = true;
            return stream;
        }
        start %= total;
    }
    if (start > 0 && ov_pcm_seek(stream->file_, start) != 0) {
        *error = "cannot seek";
        return nullptr;
    }
    return stream;
}

OggStream::~OggStream() {
    if (convert_) {
        SDL_FreeAudioStream(convert_);
    }
    if (file_) {
        ov_clear(file_);
        delete file_;
    }
}

bool OggStream::DecodeMore() {
    float** pcm = nullptr;
    int section = 0;
    long frames = ov_read_float(file_, &pcm, DECODE_FRAMES, &section);
    if (frames == OV_HOLE) {
        return true; // a damaged page: skip it, as players do
    }
    if (frames == 0 && loop_ && decodedSinceStart_ && ov_pcm_seek(file_, 0) == 0) {
        decodedSinceStart_ = false; // an empty file must not spin here
        return true;
    }
    // Negative results other than a hole end the stream too, even a looping one. The flush
    // releases samples the converter holds back for resampling, so the tail is still played.
    if (frames <= 0) {
        SDL_AudioStreamFlush(convert_);
        ended_ = true;
        return false;
    }
    decodedSinceStart_ = true;
    interleaved_.resize(static_cast<size_t>(frames) * static_cast<size_t>(channels_));
    for (long i = 0; i < frames; ++i) {
        for (int c = 0; c < channels_; ++c) {
            // From one array per channel to interleaved: in stereo, frame 3 of channel 1 lands at
            // index 3 * 2 + 1 = 7.
            interleaved_[static_cast<size_t>(i * channels_ + c)] = pcm[c][i];
        }
    }
    SDL_AudioStreamPut(convert_, interleaved_.data(), static_cast<int>(interleaved_.size() * sizeof(float)));
    return true;
}

void OggStream::Fill(uint8_t* out, int bytes) {
    while (!ended_ && SDL_AudioStreamAvailable(convert_) < bytes && DecodeMore()) {
    }
    // SDL returns -1 on error; clamped to 0, it turns the whole buffer into silence.
    const int got = finished_ ? 0 : std::max(0, SDL_AudioStreamGet(convert_, out, bytes));
    if (got < bytes) {
        std::memset(out + got, silence_, static_cast<size_t>(bytes - got));
    }
    if (ended_ && SDL_AudioStreamAvailable(convert_) == 0) {
        finished_ = true;
    }
}

} // namespace vz
