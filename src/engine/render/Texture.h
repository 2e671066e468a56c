#pragma once
// A picture the renderer can draw: loaded from a file, made from pixels, or a render target.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace vz {

/// Pixels owned by one renderer backend; shared by everything that draws it.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    Texture(int width, int height, std::string path, bool placeholder)
        : width_(width), height_(height), path_(std::move(path)), placeholder_(placeholder),
          serial_(NextSerial()) {}
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    /// The resource path it was loaded from; empty for textures made in memory.
    const std::string& Path() const { return path_; }
    /// True when the file was missing or broken and a checker stands in for it.
    bool IsPlaceholder() const { return placeholder_; }
    /// Never reused, unlike the address: tells a new picture from an old one freed at the same place.
    uint64_t Serial() const { return serial_; }

private:
    int width_;
    int height_;
    std::string path_;
    bool placeholder_;
    uint64_t serial_;

    static uint64_t NextSerial() {
        static std::atomic<uint64_t> next{1};
        return next++;
    }
};

} // namespace vz
