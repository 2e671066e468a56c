/*
 * Plays clips on SDL_mixer channels, or passes the calls to a silent twin once the device has
 * failed to open. Play picks one of two paths: a decoded chunk goes straight to a channel, while a
 * streamed clip fills a looping silent carrier through an effect. Both paths start through
 * StartOnChannel, whose byte counter gives Time its position. Channels are reused, so a voice
 * checks its channel with ChannelPlays before touching it. Update must run regularly to free
 * finished streams and forget finished one-shots.
 */
#include "engine/audio/MixerAudioBackend.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vz {

namespace {

constexpr int BYTES_PER_FRAME = 2 * 2; // 16-bit stereo, as the device is opened
constexpr int INITIAL_CHANNELS = 16;
// Decoded clips beyond this are dropped and decoded again when played again.
constexpr size_t DECODED_BUDGET_BYTES = 16u << 20;
// Longer Ogg clips are streamed: music would take 15 MB a piece decoded.
constexpr double STREAM_ABOVE_SECONDS = 20.0;
constexpr size_t CARRIER_BYTES = 4096;

// Runs on SDL's audio thread with a raw pointer to the voice's stream, so the channel has to be
// halted before that stream is destroyed.
void FillFromStream(int, void* stream, int len, void* source) {
    static_cast<OggStream*>(source)->Fill(static_cast<uint8_t*>(stream), len);
}

// The counter is atomic because the audio thread adds to it while Time reads it.
void CountPlayed(int, void*, int len, void* counter) {
    static_cast<std::atomic<uint64_t>*>(counter)->fetch_add(static_cast<uint64_t>(len));
}

// Maps 0..1 to SDL_mixer's 0..128 and clamps first: 0.5 gives 64, and 1.6 gives 128.
int ToMixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

// A clip that decodes on first use and can drop its samples and decode them again. Play and
// PlayOneShot cast to this type unchecked, so they must be given clips made by this backend's
// MakeClip.
class MixerAudioBackend::Clip final : public AudioClip {
public:
    explicit Clip(const std::string& path) : AudioClip(path, ProbeClipLength(path)) {}
    ~Clip() override { Unload(); }

    /// The decoded samples, decoding now if needed; null when the file cannot be decoded.
    Mix_Chunk* Samples() {
        if (!chunk_ && !failed_) {
            chunk_ = Mix_LoadWAV(Path().c_str());
            if (!chunk_) {
                // Remembered so that a broken file is tried and logged once, not at each play.
                failed_ = true;
                Log::Warn("Sound '{}' cannot be decoded: {}", Path(), Mix_GetError());
            }
        }
        return chunk_;
    }
    void Unload() {
        if (chunk_) {
            Mix_FreeChunk(chunk_);
            chunk_ = nullptr;
        }
    }
    bool Decoded() const { return chunk_ != nullptr; }
    // A clip of exactly 20 seconds, or of unknown length (0), is decoded whole. The suffix test is
    // case-sensitive.
    bool Streamed() const {
        return Length() > STREAM_ABOVE_SECONDS && Path().size() > 4 && Path().ends_with(".ogg");
    }
    size_t MemoryBytes() const override { return chunk_ ? chunk_->alen : 0; }

private:
    Mix_Chunk* chunk_ = nullptr;
    bool failed_ = false;
};

MixerAudioBackend::MixerAudioBackend(std::function<double()> now, std::function<void()> beforeOpen)
    : now_(std::move(now)), opening_(std::make_unique<AudioDeviceOpening>(std::move(beforeOpen))) {}

MixerAudioBackend::~MixerAudioBackend() {
    // Also when the open ends only now, during shutdown: what it opened is closed.
    const bool deviceOpened = opening_->Wait().ok;
    // The device can have opened without its result ever being taken; then open_ is false and
    // there are no channels to clean up, but the device still has to be closed below.
    if (open_) {
        // Halting everything first stops the audio thread from reading the buffers, streams and
        // counters freed next.
        Mix_HaltChannel(-1);
        for (auto& [id, voice] : voices_) {
            ReleaseVoiceChunk(voice);
        }
        voices_.clear();
        if (carrier_) {
            Mix_FreeChunk(carrier_);
        }
    }
    opening_.reset();
    if (deviceOpened) {
        CloseAudioDevice();
    }
}

// The result is taken once, and later calls just return open_. A false return means either that
// the open is still pending or that it failed; callers tell these apart by silent_.
bool MixerAudioBackend::DeviceOpen(bool wait) {
    if (!taken_ && (wait || opening_->Done())) {
        taken_ = true;
        TakeDevice(opening_->Wait());
    }
    return open_;
}

void MixerAudioBackend::TakeDevice(const OpenedAudioDevice& opened) {
    if (!opened.ok) {
        GoSilent(opened.error);
        return;
    }
    device_ = opened.format;
    // For example, 44100 Hz × 2 channels × 2 bytes = 176400. Start offsets and play positions are
    // both converted with this.
    bytesPerSecond_ = device_.frequency * device_.channels * (SDL_AUDIO_BITSIZE(device_.format) / 8);
    carrierSamples_.assign(CARRIER_BYTES, SilenceByte(device_.format));
    // The chunk points into carrierSamples_ without copying, so that vector must not be resized
    // while the carrier exists.
    carrier_ = Mix_QuickLoad_RAW(carrierSamples_.data(), static_cast<Uint32>(carrierSamples_.size()));
    channels_ = Mix_AllocateChannels(INITIAL_CHANNELS);
    for (int i = 0; i < channels_; ++i) {
        played_.push_back(std::make_unique<std::atomic<uint64_t>>(0));
    }
    open_ = true;
    Log::Info("Audio on '{}' at {} Hz", opened.driver, device_.frequency);
}

void MixerAudioBackend::GoSilent(const std::string& error) {
    Log::Warn("No audio device ({}); the game continues without sound", error);
    silent_ = std::make_unique<NullAudioBackend>(now_);
    // Nothing has played yet (playing waits for the open); the settings carry over.
    for (auto& [id, voice] : voices_) {
        voice.silentId = silent_->CreateSource();
        silent_->SetVolume(voice.silentId, voice.volume);
        silent_->SetLoop(voice.silentId, voice.loop);
    }
}

std::shared_ptr<AudioClip> MixerAudioBackend::MakeClip(const std::filesystem::path& path) {
    return std::make_shared<Clip>(path.string());
}

AudioSourceId MixerAudioBackend::CreateSource() {
    // Has to come before the voice is added: a failed open taken here gives twins to the existing
    // voices, and this one gets its own below. The other way round it would get two.
    DeviceOpen(false);
    AudioSourceId id = next_++;
    Voice& v = voices_[id] = Voice{};
    if (silent_) {
        v.silentId = silent_->CreateSource();
    }
    return id;
}

void MixerAudioBackend::DestroySource(AudioSourceId source) {
    auto it = voices_.find(source);
    if (it == voices_.end()) {
        return;
    }
    if (silent_) {
        silent_->DestroySource(it->second.silentId);
    } else {
        Stop(source);
    }
    voices_.erase(it);
}

// Doubles the channel count when all are busy, for example from 16 to 32, and returns -1 if there
// is still none free.
int MixerAudioBackend::FreeChannel() {
    int channel = Mix_GroupAvailable(-1);
    if (channel >= 0) {
        return channel;
    }
    channels_ = Mix_AllocateChannels(channels_ * 2);
    while (static_cast<int>(played_.size()) < channels_) {
        // Each counter is allocated separately so its address stays put when the vector grows;
        // running effects hold pointers to them.
        played_.push_back(std::make_unique<std::atomic<uint64_t>>(0));
    }
    return Mix_GroupAvailable(-1);
}

void MixerAudioBackend::StartOnChannel(int channel, Mix_Chunk* chunk, int loops) {
    // Counting what is mixed gives the play position; the effect is set before the start so no
    // buffer slips past uncounted. SDL_mixer removes it when the channel stops.
    played_[static_cast<size_t>(channel)]->store(0);
    Mix_RegisterEffect(channel, CountPlayed, nullptr, played_[static_cast<size_t>(channel)].get());
    Mix_PlayChannel(channel, chunk, loops);
}

// A channel that finished may already carry another play, so the chunk is compared too.
// Mix_Playing is needed as well because Mix_GetChunk can still return the last chunk of a stopped
// channel.
bool MixerAudioBackend::ChannelPlays(int channel, Mix_Chunk* chunk) const {
    return channel >= 0 && chunk && Mix_Playing(channel) && Mix_GetChunk(channel) == chunk;
}

// Ends the voice's main sound and frees what was made for it, leaving its one-shots running. The
// halt comes first because the channel may still be reading the memory released below it.
void MixerAudioBackend::ReleaseVoiceChunk(Voice& v) {
    if (ChannelPlays(v.channel, v.chunk)) {
        Mix_HaltChannel(v.channel);
    }
    // For chunks made by Mix_QuickLoad_RAW this frees only the header; the samples belong to the
    // clip or to `rotated`. The clip's own chunk and the shared carrier are not owned by the
    // voice.
    if (v.ownsChunk && v.chunk) {
        Mix_FreeChunk(v.chunk);
    }
    v.stream.reset(); // the halt above removed the effect that fed it
    v.chunk = nullptr;
    v.ownsChunk = false;
    v.rotated.clear();
    v.rotated.shrink_to_fit();
    v.channel = -1;
}

void MixerAudioBackend::Play(AudioSourceId source, const std::shared_ptr<AudioClip>& clip,
                             double startSeconds, bool loop) {
    auto it = voices_.find(source);
    if (it == voices_.end()) {
        return;
    }
    Voice& v = it->second;
    if (!DeviceOpen(true)) {
        if (silent_) {
            silent_->Play(v.silentId, clip, startSeconds, loop);
        }
        return;
    }
    // Must precede the assignment of v.clip, which may drop the last reference to the old clip and
    // free samples the channel is still playing.
    ReleaseVoiceChunk(v);
    v.clip = clip;
    v.loop = loop;
    v.startSeconds = std::max(0.0, startSeconds);
    if (clip && static_cast<Clip&>(*clip).Streamed()) {
        PlayStreamed(v);
        return;
    }
    Mix_Chunk* samples = clip ? static_cast<Clip&>(*clip).Samples() : nullptr;
    if (!samples) {
        return;
    }
    // Called after decoding, so the clip's size counts, and before v.chunk is set. The clip in use
    // goes last in the list, where it is not dropped.
    KeepDecodedWithinBudget(clip);
    // Rounds down to a whole frame, or left and right would be swapped or samples split: 1.00001 s
    // at 176400 bytes per second is byte 176401, which becomes 176400.
    auto offset = static_cast<Uint32>(v.startSeconds * bytesPerSecond_) / BYTES_PER_FRAME * BYTES_PER_FRAME;
    if (offset >= samples->alen) {
        // A looping start past the end wraps: in a 352800-byte clip, offset 882000 becomes 176400.
        // Without looping it is pinned to the end, which the branch below treats as silence.
        offset = loop && samples->alen > 0 ? offset % samples->alen / BYTES_PER_FRAME * BYTES_PER_FRAME
                                           : samples->alen;
    }
    if (offset == 0) {
        v.chunk = samples;
    } else if (loop) {
        // Looping from inside the clip is the same as looping the clip turned around at that point.
        v.rotated.resize(samples->alen);
        // With frames ABCDEF and an offset of four frames, the buffer becomes EFABCD.
        std::memcpy(v.rotated.data(), samples->abuf + offset, samples->alen - offset);
        std::memcpy(v.rotated.data() + (samples->alen - offset), samples->abuf, offset);
        v.chunk = Mix_QuickLoad_RAW(v.rotated.data(), samples->alen);
        v.ownsChunk = true;
    } else {
        if (offset >= samples->alen) {
            return; // started past its end: nothing to hear
        }
        v.chunk = Mix_QuickLoad_RAW(samples->abuf + offset, samples->alen - offset);
        v.ownsChunk = true;
    }
    if (!v.chunk) {
        return;
    }
    v.channel = FreeChannel();
    if (v.channel < 0) {
        return;
    }
    // A channel keeps the volume of its previous sound, so it is set before the start.
    Mix_Volume(v.channel, ToMixVolume(v.volume));
    StartOnChannel(v.channel, v.chunk, loop ? -1 : 0);
}

// Needs v.clip, v.startSeconds and v.loop set by Play. On failure v.chunk stays null, so the voice
// counts as not playing.
bool MixerAudioBackend::PlayStreamed(Voice& v) {
    std::string error;
    v.stream = OggStream::Open(v.clip->Path(), v.startSeconds, v.loop, device_, &error);
    if (!v.stream) {
        Log::Warn("Sound '{}' cannot be streamed: {}", v.clip->Path(), error);
        return false;
    }
    v.channel = FreeChannel();
    if (v.channel < 0 || !carrier_) {
        v.stream.reset();
        v.channel = -1;
        return false;
    }
    v.chunk = carrier_;
    Mix_Volume(v.channel, ToMixVolume(v.volume));
    // The channel loops silence; the effect writes the decoded music over it before the mix, so the
    // channel's volume, halting and play counting work as for any clip.
    Mix_RegisterEffect(v.channel, FillFromStream, nullptr, v.stream.get());
    // The carrier loops even for a clip that plays once. The end shows in the stream's Finished(),
    // and Update then halts the channel.
    StartOnChannel(v.channel, v.chunk, -1);
    return true;
}

void MixerAudioBackend::Stop(AudioSourceId source) {
    auto it = voices_.find(source);
    if (it == voices_.end()) {
        return;
    }
    Voice& v = it->second;
    if (!open_) {
        if (silent_) {
            silent_->Stop(v.silentId);
        }
        return; // before the open nothing plays
    }
    if (ChannelPlays(v.channel, v.chunk)) {
        Mix_HaltChannel(v.channel);
    }
    // Only after the halt, since the fill effect uses this stream.
    v.stream.reset();
    // Stop ends the source's one-shots too, unlike Play, which lets them overlap the new clip.
    for (auto [channel, chunk] : v.oneShots) {
        if (ChannelPlays(channel, chunk)) {
            Mix_HaltChannel(channel);
        }
    }
    v.oneShots.clear();
}

void MixerAudioBackend::PlayOneShot(AudioSourceId source, const std::shared_ptr<AudioClip>& clip,
                                    float volumeScale) {
    auto it = voices_.find(source);
    if (it == voices_.end()) {
        return;
    }
    if (!DeviceOpen(true)) {
        if (silent_) {
            silent_->PlayOneShot(it->second.silentId, clip, volumeScale);
        }
        return;
    }
    // There is no streaming path here: even a long Ogg clip is decoded whole when played as a
    // one-shot.
    Mix_Chunk* samples = clip ? static_cast<Clip&>(*clip).Samples() : nullptr;
    if (!samples) {
        return;
    }
    KeepDecodedWithinBudget(clip);
    int channel = FreeChannel();
    if (channel < 0) {
        return;
    }
    // The volume is fixed at the start; SetVolume does not reach one-shots already running.
    Mix_Volume(channel, ToMixVolume(it->second.volume * volumeScale));
    StartOnChannel(channel, samples, 0);
    it->second.oneShots.emplace_back(channel, samples);
}

void MixerAudioBackend::SetVolume(AudioSourceId source, float volume) {
    auto it = voices_.find(source);
    if (it == voices_.end()) {
        return;
    }
    Voice& v = it->second;
    // Kept even when nothing plays, so the next Play, or the silent twin made by GoSilent, picks
    // it up.
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    if (silent_) {
        silent_->SetVolume(v.silentId, v.volume);
    } else if (open_ && ChannelPlays(v.channel, v.chunk)) {
        Mix_Volume(v.channel, ToMixVolume(v.volume));
    }
}

void MixerAudioBackend::SetLoop(AudioSourceId source, bool loop) {
    auto it = voices_.find(source);
    if (it != voices_.end()) {
        // Takes effect with the next Play: SDL_mixer cannot change a running channel's loop count.
        it->second.loop = loop;
        if (silent_) {
            silent_->SetLoop(it->second.silentId, loop);
        }
    }
}

bool MixerAudioBackend::IsPlaying(AudioSourceId source) const {
    auto it = voices_.find(source);
    if (it != voices_.end() && silent_) {
        return silent_->IsPlaying(it->second.silentId);
    }
    // A finished stream counts as stopped at once, although its carrier keeps looping until the
    // next Update.
    return it != voices_.end() && open_ && ChannelPlays(it->second.channel, it->second.chunk) &&
           !(it->second.stream && it->second.stream->Finished());
}

double MixerAudioBackend::Time(AudioSourceId source) const {
    auto it = voices_.find(source);
    if (it != voices_.end() && silent_) {
        return silent_->Time(it->second.silentId);
    }
    if (it == voices_.end() || !open_ || !ChannelPlays(it->second.channel, it->second.chunk)) {
        return 0;
    }
    const Voice& v = it->second;
    double played = static_cast<double>(played_[static_cast<size_t>(v.channel)]->load()) / bytesPerSecond_;
    double t = v.startSeconds + played;
    // Decoded clips use their byte size, the length the channel really loops over; streamed ones
    // have no whole chunk and use the probed length.
    double length = !v.clip    ? 0
                    : v.stream ? v.clip->Length()
                               : static_cast<double>(v.clip->MemoryBytes()) / bytesPerSecond_;
    // With a start at 3 s, 4 s played and a 5 s clip, a loop gives 7 mod 5 = 2, and a single play
    // gives 5.
    return length > 0 ? (v.loop ? std::fmod(t, length) : std::min(t, length)) : t;
}

void MixerAudioBackend::Update() {
    if (!DeviceOpen(false)) {
        if (silent_) {
            silent_->ClearCalls(); // its record is for tests; nobody reads this one
        }
        return;
    }
    for (auto& [id, v] : voices_) {
        if (v.stream && v.stream->Finished()) {
            ReleaseVoiceChunk(v); // a one-shot stream has played out: free its channel
        }
        std::erase_if(v.oneShots,
                      [this](const auto& shot) { return !ChannelPlays(shot.first, shot.second); });
    }
}

// Moves `used` to the end of the list and unloads the oldest idle clips until the total fits. The
// last entry is spared, so a single clip larger than the budget stays decoded.
void MixerAudioBackend::KeepDecodedWithinBudget(const std::shared_ptr<AudioClip>& used) {
    std::erase_if(decoded_, [&](const std::weak_ptr<AudioClip>& w) {
        auto clip = w.lock();
        return !clip || clip == used || !static_cast<Clip&>(*clip).Decoded();
    });
    decoded_.push_back(used); // most recently used last
    size_t total = 0;
    for (const auto& w : decoded_) {
        if (auto clip = w.lock()) {
            total += clip->MemoryBytes();
        }
    }
    for (auto it = decoded_.begin(); total > DECODED_BUDGET_BYTES && std::next(it) != decoded_.end();) {
        auto clip = std::static_pointer_cast<Clip>(it->lock());
        Mix_Chunk* samples = clip ? clip->Samples() : nullptr;
        if (!samples) {
            it = decoded_.erase(it);
            continue;
        }
        Clip& c = *clip;
        bool busy = false;
        for (int ch = 0; ch < channels_ && !busy; ++ch) {
            Mix_Chunk* playing = Mix_Playing(ch) ? Mix_GetChunk(ch) : nullptr;
            // Tests for a range, not equal pointers, because a play started partway has a chunk
            // that begins inside the clip's samples.
            busy = playing && playing->abuf >= samples->abuf && playing->abuf < samples->abuf + samples->alen;
        }
        if (busy) {
            // A busy clip keeps its place in the list, so the total can stay above the budget
            // until a later call.
            ++it;
            continue;
        }
        total -= c.MemoryBytes();
        // Only the samples go; the clip object stays valid and Samples() decodes them again when
        // needed.
        c.Unload();
        it = decoded_.erase(it);
    }
}

} // namespace vz
