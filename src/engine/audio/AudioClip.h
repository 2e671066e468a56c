#pragma once
// A sound decoded once and shared by every source that plays it.
#include <string>

namespace vz {

class AudioClip {
public:
    AudioClip(std::string path, double lengthSeconds) : path_(std::move(path)), length_(lengthSeconds) {}
    virtual ~AudioClip() = default;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Path() const { return path_; }
    /// Seconds; 0 when the length could not be found out.
    double Length() const { return length_; }
    /// Bytes of decoded samples held (0 for backends that hold none).
    virtual size_t MemoryBytes() const { return 0; }

private:
    std::string path_;
    double length_;
};

/// Reads a WAV or Ogg Vorbis file's length from its headers without decoding it; 0 when unknown.
double ProbeClipLength(const std::string& path);

} // namespace vz
