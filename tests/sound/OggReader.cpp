/*
 * Opens one Ogg Vorbis file, takes the channel count and rate from its header, and appends decoded
 * blocks as interleaved 16-bit samples until the stream ends.
 */
#include "OggReader.h"

#include <vorbis/vorbisfile.h>

bool ReadOgg(const std::filesystem::path& path, DecodedSound& out, std::string& error) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        error = "not an Ogg Vorbis file: " + path.string();
        return false;
    }
    const vorbis_info* info = ov_info(&file, -1);
    out.channels = info->channels;
    out.sampleRate = static_cast<int>(info->rate);
    out.samples.clear();
    // Counts samples per channel, so a total of 48000 in stereo reserves room for 96000 values.
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    if (total > 0) {
        out.samples.reserve(static_cast<size_t>(total) * static_cast<size_t>(out.channels));
    }
    char buffer[16384];
    int section = 0;
    for (;;) {
        // Asks for little-endian, 2-byte, signed samples. One call may fill only part of the
        // buffer, so just the returned bytes are appended.
        const long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            error = "damaged stream in " + path.string();
            ov_clear(&file);
            return false;
        }
        const auto* s = reinterpret_cast<const int16_t*>(buffer);
        out.samples.insert(out.samples.end(), s, s + got / 2);
    }
    ov_clear(&file);
    return true;
}
