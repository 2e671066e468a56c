#include "engine/audio/Speech.h"

#include <emscripten/emscripten.h>

namespace {
// The browser's own speech synthesis: a new text cuts off the one being spoken, as on the desktop.
// (JavaScript inside a macro: no regular expressions or character literals.)
// clang-format off
EM_JS(int, vz_speech_available, (), {
    return typeof speechSynthesis !== 'undefined' && typeof SpeechSynthesisUtterance !== 'undefined';
});
EM_JS(int, vz_speech_has_voice, (const char* language), {
    const wanted = UTF8ToString(language) === 'cmn' ? 'zh' : UTF8ToString(language);
    return speechSynthesis.getVoices().some(v => v.lang.toLowerCase().startsWith(wanted)) ? 1 : 0;
});
EM_JS(void, vz_speech_say, (const char* text, const char* language), {
    speechSynthesis.cancel();
    const u = new SpeechSynthesisUtterance(UTF8ToString(text));
    u.lang = UTF8ToString(language) === 'cmn' ? 'zh-CN' : 'ja-JP';
    speechSynthesis.speak(u);
});
EM_JS(void, vz_speech_stop, (), {
    speechSynthesis.cancel();
});
// clang-format on
} // namespace

namespace vz {

Speech& Speech::Instance() {
    static Speech speech;
    return speech;
}

Speech::~Speech() = default;

void Speech::SetOutput(Output output) {
    output_ = output;
}

void Speech::Start() {
    if (state_ == State::Idle) {
        state_ = vz_speech_available() ? State::Ready : State::Failed;
    }
}

bool Speech::HasVoice(const std::string& language) const {
    return state_ == State::Ready && vz_speech_has_voice(language.c_str()) != 0;
}

void Speech::Say(std::string text, std::string language) {
    Start();
    if (state_ == State::Ready && output_ == Output::Device) {
        vz_speech_say(text.c_str(), language.c_str());
    }
    ++finished_; // handed to the browser, which speaks it on its own time
}

void Speech::Stop() {
    if (state_ == State::Ready) {
        vz_speech_stop();
    }
}

void Speech::WaitUntilQuiet() {
    // A page cannot wait; the browser speaks on its own.
}

} // namespace vz
