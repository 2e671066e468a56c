#pragma once
// Speech synthesis for self-voicing (libespeak-ng): everything it does runs on one worker thread, so a
// call from a frame only hands the text over and returns. A new text cuts off the one being spoken. An
// engine that fails to start, or has no voice for a language, says so once in the log; the game goes
// on without speech.
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace vz {

class Speech {
public:
    enum class Output {
        Device, // the system's sound output
        Silent, // synthesised and dropped: headless runs and tests
    };
    enum class State { Idle, Starting, Ready, Failed };

    static Speech& Instance();
    ~Speech();

    /// Where speech goes; before the first Start (a headless run says Silent).
    void SetOutput(Output output);
    /// Starts the engine on its worker thread (once); returns at once.
    void Start();
    State state() const { return state_.load(); }
    /// Whether a voice for the language ("ja", "cmn") was found; false until the engine is ready.
    bool HasVoice(const std::string& language) const;

    /// Speaks the text (UTF-8) in the language, cutting off what is being spoken; starts the engine
    /// when it has not started. Returns at once.
    void Say(std::string text, std::string language);
    /// Cuts off what is being spoken.
    void Stop();

    /// Texts spoken to their end or cut off (for tests and benchmarks).
    int Finished() const { return finished_.load(); }
    /// Blocks until nothing waits to be spoken and nothing is being spoken (tests, benchmarks).
    void WaitUntilQuiet();

private:
    Speech() = default;
    void Run();
    bool Initialise();

    Output output_ = Output::Silent;
    std::atomic<State> state_{State::Idle};
    std::atomic<unsigned> generation_{0};
    std::atomic<int> finished_{0};
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable quiet_;
    std::optional<std::pair<std::string, std::string>> pending_; // text, language
    bool speaking_ = false;
    bool quit_ = false;
    std::map<std::string, bool> voices_; // by language, once the engine is ready
    std::string voice_;                  // the voice set on the engine
    std::thread worker_;
};

} // namespace vz
