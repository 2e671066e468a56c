// Minimal reader of 16-bit PCM WAV files for checking the rendered sounds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct WavData {
    int format = 0; // 1 = PCM
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<int16_t> samples; // interleaved
    size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0; }
};

/// Reads `path`; returns false with `error` set when the file is missing or not a well-formed WAV.
bool ReadWav(const std::filesystem::path& path, WavData& out, std::string& error);
