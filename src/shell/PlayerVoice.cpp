// Self-voicing: each talk page as it starts (its speaker first) and the button the keys or the gamepad
// focus, spoken through the engine's speech synthesis; V turns it on and off.
#include "shell/PlayerControls.h"

#include "dialogue/TalkManager.h"
#include "engine/audio/Speech.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/PlayerSettings.h"
#include "state/LanguageFont.h"

namespace {

// "cmn" is the ISO 639-3 code for Mandarin. Checking for a voice and speaking both use this
// function, so they ask for the same language.
std::string VoiceLanguage() {
    return LanguageFont::IsChinese() ? "cmn" : "ja";
}

// Gives an empty string for an object that is hidden, itself or through a parent, so a name panel
// left over from an earlier speaker is not read out.
std::string TextUnder(vz::GameObject* o) {
    if (o == nullptr || !o->activeInHierarchy()) {
        return {};
    }
    const vz::Text* t = o->GetComponentInChildren<vz::Text>();
    return t ? t->text() : std::string();
}

} // namespace

bool PlayerControls::VoiceAvailable() {
    return vz::Speech::Instance().HasVoice(VoiceLanguage());
}

void PlayerControls::ToggleVoice() {
    PlayerSettings& s = PlayerSettings::Current();
    vz::Speech& speech = vz::Speech::Instance();
    speech.Start();
    // Turning off always works; turning on is refused only once the engine has failed. An engine
    // still starting is accepted, so the setting can be on before a voice is known to exist.
    s.selfVoicing = !s.selfVoicing && speech.state() != vz::Speech::State::Failed;
    s.Save();
    RefreshSettingsTexts();
    const bool chinese = LanguageFont::IsChinese();
    if (s.selfVoicing) {
        speech.Say(chinese ? "朗读 开" : "読み上げ オン", VoiceLanguage());
        spokenLine_ = -2; // the page shown now is spoken next
        // The focused button is read again too, even if it was the last one spoken.
        spokenFocus_ = nullptr;
    } else {
        speech.Stop();
    }
}

// Compares the focus and the page with what was spoken last, so it can be called over and over and
// speaks each change once.
void PlayerControls::SpeakChanges() {
    if (!PlayerSettings::Current().selfVoicing) {
        return;
    }
    vz::Speech& speech = vz::Speech::Instance();
    speech.Start();
    if (vz::Button* focused = focused_.Get(); focused != spokenFocus_.Get()) {
        spokenFocus_ = vz::WeakRef<vz::Button>(focused);
        if (const std::string label = focused ? TextUnder(&focused->gameObject()) : ""; !label.empty()) {
            speech.Say(label, VoiceLanguage());
        }
    }
    TalkManager* talk = TalkManager::Instance();
    if (talk == nullptr || talk->state == TalkManager::eStatus::Idle || talk->currentText.empty()) {
        // Forgets the line, so a talk that begins again with the same page is spoken again.
        spokenLine_ = -1;
        return;
    }
    // Both are compared because a new talk can reuse a line number and two lines can have the same
    // text.
    if (talk->currentLine == spokenLine_ && talk->currentText == spokenPage_) {
        return;
    }
    spokenLine_ = talk->currentLine;
    spokenPage_ = talk->currentText;
    const std::string speaker = TextUnder(talk->currentNamePanel.Get());
    speech.Say(speaker.empty() ? spokenPage_ : speaker + "。" + spokenPage_, VoiceLanguage());
}
