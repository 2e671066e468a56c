#include "engine/audio/AudioDeviceOpening.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>

namespace vz {

namespace {

constexpr int FREQUENCY = 44100;
constexpr int OUTPUT_CHANNELS = 2;
constexpr int BUFFER_FRAMES = 1024;

} // namespace

#if defined(__EMSCRIPTEN__)
// A page has no threads; its audio device opens at once (the browser starts it at the first touch).
AudioDeviceOpening::AudioDeviceOpening(std::function<void()> beforeOpen)
    : beforeOpen_(std::move(beforeOpen)) {
    Open();
}
#else
AudioDeviceOpening::AudioDeviceOpening(std::function<void()> beforeOpen)
    : beforeOpen_(std::move(beforeOpen)), worker_([this] { Open(); }) {}
#endif

AudioDeviceOpening::~AudioDeviceOpening() {
    if (worker_.joinable()) {
        worker_.join();
    }
}

bool AudioDeviceOpening::Done() const {
    return published_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

const OpenedAudioDevice& AudioDeviceOpening::Wait() const {
    published_.wait();
    return result_;
}

void AudioDeviceOpening::Open() {
    if (beforeOpen_) {
        beforeOpen_();
    }
    // SDL's error text is per thread: it is read here, where the call failed.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        result_.error = SDL_GetError();
        publish_.set_value();
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(FREQUENCY, AUDIO_S16SYS, OUTPUT_CHANNELS, BUFFER_FRAMES) != 0) {
        result_.error = Mix_GetError();
        // The game goes on silently at once; nothing else touches SDL's audio while this is undone.
        publish_.set_value();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    int frequency = FREQUENCY;
    Uint16 format = AUDIO_S16SYS;
    int channels = OUTPUT_CHANNELS;
    Mix_QuerySpec(&frequency, &format, &channels);
    result_.ok = true;
    result_.format = DeviceFormat{frequency, format, channels};
    const char* driver = SDL_GetCurrentAudioDriver();
    result_.driver = driver ? driver : "";
    publish_.set_value();
}

void CloseAudioDevice() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace vz
