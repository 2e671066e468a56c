#include "engine/audio/AudioBackend.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/NullAudioBackend.h"

#ifdef VZ_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace vz {

namespace {

#ifdef VZ_HAVE_ALSA
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

// ALSA writes every step of a failed device search to stderr; without a sound card that is a
// screenful. The one line below says what matters.
void QuietAlsa() {
#ifdef VZ_HAVE_ALSA
    snd_lib_error_set_handler(IgnoreAlsaMessage);
#endif
}

} // namespace

std::unique_ptr<AudioBackend> CreateAudioBackend(bool headless, std::function<double()> now) {
    if (!headless) {
        QuietAlsa();
        return std::make_unique<MixerAudioBackend>(std::move(now));
    }
    return std::make_unique<NullAudioBackend>(std::move(now));
}

} // namespace vz
