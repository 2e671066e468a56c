#pragma once
// Opens the sound device (SDL's audio and SDL_mixer) on a worker thread. Probing the drivers takes tens of
// milliseconds, and more on a machine without a sound card, where SDL also joins its device thread when
// the open fails; the first frame need not wait for either.
#include "engine/audio/OggStream.h"

#include <functional>
#include <future>
#include <string>
#include <thread>

namespace vz {

struct OpenedAudioDevice {
    bool ok = false;
    DeviceFormat format; // what the device plays, when ok
    std::string driver;  // SDL's name of the driver, when ok
    std::string error;   // why no device opened, when not ok
};

class AudioDeviceOpening {
public:
    /// Starts the open at once. SDL counts its subsystems without a lock: video comes first, and the
    /// main thread initialises or quits no SDL subsystem while this object lives. A failed open is
    /// undone on the worker after its result is out (SDL then joins its device thread: up to 100 ms).
    /// `beforeOpen` runs first on the worker (tests hold the open with it).
    explicit AudioDeviceOpening(std::function<void()> beforeOpen = {});
    /// Waits for the worker to end; a device it opened stays open (its owner closes it, see
    /// CloseAudioDevice).
    ~AudioDeviceOpening();
    AudioDeviceOpening(const AudioDeviceOpening&) = delete;
    AudioDeviceOpening& operator=(const AudioDeviceOpening&) = delete;

    /// True once the open's result is out, either way; never blocks.
    bool Done() const;
    /// Blocks until the open's result is out.
    const OpenedAudioDevice& Wait() const;

private:
    void Open();

    std::function<void()> beforeOpen_;
    OpenedAudioDevice result_; // written by the worker before `published_` is set
    std::promise<void> publish_;
    std::shared_future<void> published_ = publish_.get_future().share();
    std::thread worker_;
};

/// Closes a device that an AudioDeviceOpening opened (on the main thread, after Wait).
void CloseAudioDevice();

} // namespace vz
