/*
 * Hands texts from calling threads to one worker that drives espeak-ng. Say puts a text in a
 * single slot, raises the generation counter and wakes the worker, starting it if needed. Run
 * takes the text with its generation and synthesises it in a blocking call, during which the
 * callback compares generations to decide whether to go on. The mutex guards the slot and the
 * flags that WaitUntilQuiet watches.
 */
#include "engine/audio/Speech.h"

#include <espeak-ng/speak_lib.h>

#include "engine/core/Log.h"

namespace vz {

namespace {
// The generation the text being spoken was handed over with; a newer one cuts it off between slices.
std::atomic<unsigned>* gGeneration = nullptr;
unsigned gSpeaking = 0;

int OnSamples(short* /*wav*/, int /*samples*/, espeak_EVENT* /*events*/) {
    // A result of 1 makes espeak drop the rest of the text. If text 4 is being spoken and Say or
    // Stop raises the counter to 5, the next slice ends it.
    return gGeneration && gGeneration->load() != gSpeaking ? 1 : 0;
}
} // namespace

Speech& Speech::Instance() {
    static Speech speech;
    return speech;
}

Speech::~Speech() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        // Cuts off a text in progress, so the join below need not wait for its end.
        ++generation_;
    }
    wake_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
}

void Speech::SetOutput(Output output) {
    std::lock_guard lock(mutex_);
    if (state_.load() == State::Idle) {
        output_ = output;
    }
}

void Speech::Start() {
    State expected = State::Idle;
    // The exchange succeeds once, so a single worker is created; after Failed there is no second
    // try.
    if (!state_.compare_exchange_strong(expected, State::Starting)) {
        return;
    }
    worker_ = std::thread([this] { Run(); });
}

bool Speech::HasVoice(const std::string& language) const {
    if (state_.load() != State::Ready) {
        return false;
    }
    std::lock_guard lock(mutex_);
    const auto it = voices_.find(language);
    return it != voices_.end() && it->second;
}

void Speech::Say(std::string text, std::string language) {
    {
        std::lock_guard lock(mutex_);
        // Replaces a text still waiting, so when several come in quickly the last one is spoken.
        pending_.emplace(std::move(text), std::move(language));
        ++generation_;
    }
    wake_.notify_all();
    Start();
}

void Speech::Stop() {
    {
        std::lock_guard lock(mutex_);
        pending_.reset();
        ++generation_;
    }
    quiet_.notify_all();
}

void Speech::WaitUntilQuiet() {
    std::unique_lock lock(mutex_);
    // Idle does not count as quiet: before Start this blocks.
    quiet_.wait(lock, [this] {
        return quit_ || state_.load() == State::Failed ||
               (state_.load() == State::Ready && !pending_ && !speaking_);
    });
}

bool Speech::Initialise() {
    // Synchronous: the synthesis runs on this thread, in the call, and can be cut off between slices.
    const espeak_AUDIO_OUTPUT mode =
        output_ == Output::Device ? AUDIO_OUTPUT_SYNCH_PLAYBACK : AUDIO_OUTPUT_SYNCHRONOUS;
    // Without DONT_EXIT, espeak ends the whole process when its data is missing.
    if (espeak_Initialize(mode, 200, nullptr, espeakINITIALIZE_DONT_EXIT) < 0) {
        Log::Warn("speech: the synthesis engine did not start; self-voicing is off");
        return false;
    }
    espeak_SetSynthCallback(OnSamples);
    std::map<std::string, bool> voices;
    std::string missing;
    for (const char* language : {"ja", "cmn"}) {
        const bool found = espeak_SetVoiceByName(language) == EE_OK;
        voices[language] = found;
        if (!found) {
            missing += missing.empty() ? language : std::string(", ") + language;
        }
    }
    if (!missing.empty()) {
        Log::Warn("speech: no voice for {}; self-voicing is off in that language", missing);
    }
    std::lock_guard lock(mutex_);
    voices_ = std::move(voices);
    return true;
}

void Speech::Run() {
    if (!Initialise()) {
        state_ = State::Failed;
        quiet_.notify_all();
        return;
    }
    gGeneration = &generation_;
    state_ = State::Ready;
    quiet_.notify_all();
    bool failedOnce = false;
    for (;;) {
        std::pair<std::string, std::string> job;
        unsigned generation = 0;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || pending_.has_value(); });
            if (quit_) {
                break;
            }
            job = std::move(*pending_);
            pending_.reset();
            // Read under the same lock that empties the slot, so it belongs to this text. Read
            // later, it could include a newer Say, and the old text would then run to its end.
            generation = generation_.load();
            speaking_ = true;
        }
        const auto& [text, language] = job;
        const auto voice = voices_.find(language);
        if (voice != voices_.end() && voice->second) {
            // voice_ starts empty, so the first text sets its voice even though the probing in
            // Initialise left one selected.
            if (voice_ != language && espeak_SetVoiceByName(language.c_str()) == EE_OK) {
                voice_ = language;
            }
            gSpeaking = generation;
            // The size includes the terminating zero.
            const espeak_ERROR e = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                                espeakCHARS_UTF8, nullptr, nullptr);
            if (e != EE_OK && !failedOnce) {
                failedOnce = true; // one line, however often it fails
                Log::Warn("speech: a text could not be spoken (error {}); the game goes on", static_cast<int>(e));
            }
        }
        // Also counts a text skipped for want of a voice.
        ++finished_;
        {
            std::lock_guard lock(mutex_);
            speaking_ = false;
        }
        quiet_.notify_all();
    }
    espeak_Terminate();
    gGeneration = nullptr;
}

} // namespace vz
