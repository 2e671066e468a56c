#include "engine/audio/AudioBackend.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"

namespace vz {

std::unique_ptr<AudioBackend> CreateAudioBackend(bool headless, std::function<double()> now) {
    if (!headless) {
        std::string error;
        if (auto mixer = MixerAudioBackend::Open(&error)) {
            return mixer;
        }
        Log::Warn("No audio device ({}); the game continues without sound", error);
    }
    return std::make_unique<NullAudioBackend>(std::move(now));
}

} // namespace vz
