#include "engine/audio/Audio.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"

namespace vz::Audio {

namespace {

AudioBackend* gBackend = nullptr;

NullAudioBackend& Fallback() {
    static NullAudioBackend fallback(
        [] { return Engine::Exists() ? Engine::Current().clock().Time() : 0.0; });
    return fallback;
}

} // namespace

void SetBackend(AudioBackend* backend) {
    gBackend = backend;
}

AudioBackend& Backend() {
    return gBackend ? *gBackend : Fallback();
}

std::shared_ptr<AudioClip> LoadClip(std::string_view resourcePath) {
    if (resourcePath.empty()) {
        return nullptr;
    }
    auto file = Resources::Locate(resourcePath, {".ogg", ".wav", ""});
    // A missing file still goes to the backend, which reports it once.
    return Backend().LoadClip(file ? *file : Resources::Root() / std::string(resourcePath));
}

void Update() {
    Backend().Update();
}

} // namespace vz::Audio
