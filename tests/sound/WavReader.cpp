/*
 * Loads a WAV file whole, checks its RIFF/WAVE header and walks the chunks that follow. The format
 * chunk fills the description in WavData, and the first data chunk supplies the samples and ends
 * the walk. U32 and U16 put together the little-endian fields on the way.
 */
#include "WavReader.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Starts at the highest byte and shifts down to the lowest: bytes 10 02 00 00 in hex give 0x210.
// The cast to uint8_t stops bytes above 0x7F from being sign-extended.
uint32_t U32(const std::vector<char>& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    }
    return v;
}

uint16_t U16(const std::vector<char>& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

} // namespace

bool ReadWav(const std::filesystem::path& path, WavData& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "missing file " + path.string();
        return false;
    }
    const std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file: " + path.string();
        return false;
    }
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = U32(b, at + 4);
        const size_t body = at + 8;
        // Has to come before the body is read, because the reads below rely on the whole chunk
        // being in the buffer.
        if (body + size > b.size()) {
            error = "chunk runs past the end of " + path.string();
            return false;
        }
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
            out.format = U16(b, body);
            out.channels = U16(b, body + 2);
            out.sampleRate = static_cast<int>(U32(b, body + 4));
            out.bitsPerSample = U16(b, body + 14);
            haveFormat = true;
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            if (!haveFormat || out.bitsPerSample != 16) {
                error = "data before a 16-bit format chunk in " + path.string();
                return false;
            }
            out.samples.resize(size / 2);
            for (size_t i = 0; i < out.samples.size(); ++i) {
                out.samples[i] = static_cast<int16_t>(U16(b, body + 2 * i));
            }
            return true;
        }
        // Chunks are padded to an even length: a body at 20 with size 5 puts the next chunk at 26.
        at = body + size + (size & 1U);
    }
    error = "no data chunk in " + path.string();
    return false;
}
