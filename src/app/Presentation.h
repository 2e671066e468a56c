#pragma once
// The window (or its headless stand-in), the renderer, sound output and input of one run.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace vz {
class AudioBackend;
class Engine;
class RenderStage;
class Renderer;
class Window;
} // namespace vz

class Presentation {
public:
    Presentation();
    ~Presentation();
    Presentation(const Presentation&) = delete;
    Presentation& operator=(const Presentation&) = delete;

    /// Opens everything; on failure `error` holds one line for the player.
    /// Headless, only the frames screenshots need are drawn unless `drawEveryFrame`.
    bool Open(vz::Engine& engine, bool headless, int width, int height, std::string& error,
              bool drawEveryFrame = false);
    /// Writes the frame the game stands at to a PNG file, without moving the game on; true once written.
    bool Screenshot(const std::filesystem::path& file);
    bool QuitRequested() const;

private:
    std::unique_ptr<vz::Window> window_;
    std::unique_ptr<vz::Renderer> renderer_;
    std::unique_ptr<vz::RenderStage> stage_;
    std::unique_ptr<vz::AudioBackend> audio_;
    bool headless_ = false;
    double startedAt_;
    std::string sceneToAnnounce_;
    uint64_t announcedAtFrame_ = 0;
};
