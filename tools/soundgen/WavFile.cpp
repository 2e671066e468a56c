/*
 * Writes a stereo buffer as a 16-bit PCM WAV file, folded to mono if one channel is asked for. The
 * whole file is built in memory, a 44-byte header followed by the samples, then written under a
 * temporary name and renamed, so a failed write leaves an existing file at the target path
 * untouched.
 */
#include "WavFile.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

namespace soundgen {

namespace {

// Lowest byte first, as WAV requires, whatever the host's byte order: 36 becomes 24 00 00 00 in
// hex.
void PutU32(std::vector<char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

void PutU16(std::vector<char>& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// The tag must have at least four characters; the terminator isn't written.
void PutTag(std::vector<char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

int16_t ToPcm(float s) {
    const float c = std::clamp(s, -1.0f, 1.0f);
    // Full scale is 32767 both ways, so -1 maps to -32767 and the clamp above rules out overflow.
    return static_cast<int16_t>(std::lround(c * 32767.0f));
}

} // namespace

void WriteWav(const std::filesystem::path& path, const Stereo& buffer, int sampleRate, int channels) {
    const auto frames = static_cast<uint32_t>(buffer.Frames());
    const uint32_t dataBytes = frames * static_cast<uint32_t>(channels) * 2U;
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts everything after this field: 44 header bytes less the first 8, plus the data. Ten
    // stereo frames give 40 data bytes and 76 here.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1); // PCM
    PutU16(out, static_cast<uint16_t>(channels));
    PutU32(out, static_cast<uint32_t>(sampleRate));
    PutU32(out, static_cast<uint32_t>(sampleRate * channels * 2));
    PutU16(out, static_cast<uint16_t>(channels * 2));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        const float mono = 0.5f * (buffer.l[i] + buffer.r[i]);
        if (channels == 1) {
            PutU16(out, static_cast<uint16_t>(ToPcm(mono)));
        } else {
            PutU16(out, static_cast<uint16_t>(ToPcm(buffer.l[i])));
            PutU16(out, static_cast<uint16_t>(ToPcm(buffer.r[i])));
        }
    }
    std::filesystem::create_directories(path.parent_path());
    const auto temp = std::filesystem::path(path.string() + ".tmp");
    {
        // The inner scope closes the file before the rename.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file.write(out.data(), static_cast<std::streamsize>(out.size()))) {
            throw std::runtime_error("cannot write " + temp.string());
        }
    }
    std::filesystem::rename(temp, path);
}

} // namespace soundgen
