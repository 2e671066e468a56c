/*
 * Works out how many seconds a sound file lasts, choosing the method by its first four bytes. Ogg
 * files are read only at both ends, while WAV files are loaded whole through SDL. A result of 0
 * means the length is unknown, which callers must handle.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace vz {

namespace {

uint32_t ReadLe32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

double OggLength(std::ifstream& in) {
    // The identification header in the first page gives the sample rate; the granule position of the
    // last page gives the number of samples.
    unsigned char head[64] = {};
    in.seekg(0);
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const unsigned char* id = nullptr;
    for (size_t i = 0; i + 16 < sizeof head; ++i) {
        if (head[i] == 1 && std::memcmp(head + i + 1, "vorbis", 6) == 0) {
            id = head + i;
            break;
        }
    }
    if (!id) {
        return 0;
    }
    // The rate follows the type byte, "vorbis", a 4-byte version and a channel byte: 1 + 6 + 4 + 1
    // = 12.
    uint32_t rate = ReadLe32(id + 12);
    // A file shorter than 64 bytes has set the fail state, and the seeks below would do nothing
    // without this.
    in.clear();
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    std::streamoff tail = std::min<std::streamoff>(size, 65536);
    std::vector<unsigned char> buffer(static_cast<size_t>(tail));
    in.seekg(size - tail);
    in.read(reinterpret_cast<char*>(buffer.data()), tail);
    // Searches backwards so the last page wins; the 14 bytes cover the 8-byte granule at offset 6.
    for (size_t i = buffer.size() >= 14 ? buffer.size() - 14 : 0; i-- > 0;) {
        if (std::memcmp(&buffer[i], "OggS", 4) == 0) {
            uint64_t granule = 0;
            for (int k = 7; k >= 0; --k) {
                granule = (granule << 8) | buffer[i + 6 + static_cast<size_t>(k)];
            }
            return rate ? static_cast<double>(granule) / rate : 0;
        }
    }
    return 0;
}

} // namespace

double ProbeClipLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    if (!in.read(magic, 4)) {
        return 0;
    }
    if (std::memcmp(magic, "OggS", 4) == 0) {
        return OggLength(in);
    }
    if (std::memcmp(magic, "RIFF", 4) == 0) {
        SDL_AudioSpec audioSpec{};
        Uint8* data = nullptr;
        Uint32 bytes = 0;
        if (!SDL_LoadWAV(path.c_str(), &audioSpec, &data, &bytes)) {
            return 0;
        }
        SDL_FreeWAV(data);
        // 176400 bytes of 16-bit stereo at 44100 Hz: 176400 / 4 / 44100 = 1 second.
        double frame = SDL_AUDIO_BITSIZE(audioSpec.format) / 8.0 * audioSpec.channels;
        return audioSpec.freq > 0 && frame > 0 ? bytes / frame / audioSpec.freq : 0;
    }
    return 0;
}

} // namespace vz
