// Decodes Ogg Vorbis files whole, for checking the rendered sounds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct DecodedSound {
    int channels = 0;
    int sampleRate = 0;
    std::vector<int16_t> samples; // interleaved
    size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0; }
};

/// Reads `path`; returns false with `error` set when the file is missing or not a valid Ogg Vorbis stream.
bool ReadOgg(const std::filesystem::path& path, DecodedSound& out, std::string& error);
