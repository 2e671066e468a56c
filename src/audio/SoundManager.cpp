/*
 * Plays music on two audio sources and short sounds on a third. channel1 is the music source in
 * use or about to start, channel2 the one that fades out; ChangeChannel swaps them before a fade
 * begins. StartBGM and StopBGM drive this through playBGM, while tweens change the volumes over
 * time. The sources are bound in InitializeSoundManager, and each may be null if its object lacks
 * one, hence the checks before use.
 */
#include "audio/SoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Tweens.h"
#include "state/DataManager.h"

void SoundManager::Awake() {
    instance_ = this;
    // Bound here as well, so that music can start before anyone calls InitializeSoundManager.
    InitializeSoundManager(0);
}

// Clears the pointer only if it is still this object's, so a manager that woke later stays
// registered.
void SoundManager::OnDestroy() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

// Binds the sources and puts the channels back to their starting roles; the argument is ignored. A
// missing source is logged and left null, so the rest still works.
void SoundManager::InitializeSoundManager(int) {
    // A null child name means the manager's own object.
    auto sourceOf = [this](const char* child) -> vz::AudioSource* {
        vz::GameObject* o = child ? gameObject().FindChild(child) : &gameObject();
        vz::AudioSource* s = o ? o->GetComponent<vz::AudioSource>() : nullptr;
        if (s == nullptr) {
            vz::Log::Error("SoundManager: no audio source on '{}'", child ? child : gameObject().name());
        }
        return s;
    };
    audioSource = sourceOf(nullptr);
    subAudioSource = sourceOf("subAudio");
    SEAudioSource = sourceOf("SEAudio");
    for (auto* s : {audioSource, subAudioSource}) {
        if (s) {
            s->SetGroup(vz::AudioGroup::Music);
        }
    }
    for (auto* s : {audioSource, subAudioSource, SEAudioSource}) {
        if (s) {
            s->SetVolume(1.0f);
        }
    }
    usingCom = eUsingCom::main;
    channel1 = audioSource;
    channel2 = subAudioSource;
}

// Gives null, with a warning, for a number outside the table or an empty entry. With 3 entries, 0
// to 2 are valid, and both -1 and 3 are refused before the table is indexed.
std::shared_ptr<vz::AudioClip> SoundManager::Clip(const std::vector<std::string>& table, int number,
                                                  const char* what) const {
    if (number < 0 || number >= static_cast<int>(table.size()) || table[number].empty()) {
        vz::Log::Warn("SoundManager: no {} number {}", what, number);
        return nullptr;
    }
    return vz::Audio::LoadClip(table[number]);
}

// Drops the oldest entry once the list is full, which keeps it bounded and in order of play.
void SoundManager::Record(std::vector<Played>& list, int number) {
    if (list.size() >= PLAYED_KEPT) {
        list.erase(list.begin());
    }
    list.push_back({number, vz::Time::time()});
}

// Only a sound that was really handed to the source is recorded, so the state dump does not list
// missing ones.
void SoundManager::ButtonSE(int NoOfSE) {
    if (auto clip = Clip(MenuSE, NoOfSE, "menu sound"); clip && SEAudioSource) {
        SEAudioSource->PlayOneShot(clip);
        Record(menuSoundsPlayed_, NoOfSE);
    }
}

void SoundManager::Soundeffect(int NoOfSE) {
    if (auto clip = Clip(SE, NoOfSE, "sound effect"); clip && SEAudioSource) {
        SEAudioSource->PlayOneShot(clip);
        Record(effectsPlayed_, NoOfSE);
    }
}

vz::Task SoundManager::SoundeffectCoroutine(int NoOfSE, float waitTime) {
    co_await vz::WaitForSeconds{waitTime};
    // Looked up after the wait, because the manager may have been destroyed or replaced in the
    // meantime.
    if (instance_) {
        instance_->Soundeffect(NoOfSE);
    }
}

// Swaps the roles only: neither source is started, stopped or changed in volume here.
void SoundManager::ChangeChannel() {
    if (usingCom == eUsingCom::sub) {
        channel1 = audioSource;
        channel2 = subAudioSource;
        usingCom = eUsingCom::main;
    } else {
        channel1 = subAudioSource;
        channel2 = audioSource;
        usingCom = eUsingCom::sub;
    }
}

// withoutPlaying decides only whether LastMusic is updated; the music starts either way. If
// nothing plays, the piece starts at once on channel1. Otherwise the roles swap, the new piece is
// prepared on the other source, and CrossBGM starts it once the old one has had 1 second to fade.
void SoundManager::StartBGM(int NoOfSE, float time, bool withoutPlaying) {
    if (!withoutPlaying) {
        DataManager::LoadData.LastMusic = NoOfSE;
    }
    auto clip = Clip(BGM, NoOfSE, "music");
    if (playBGM) {
        ChangeChannel();
        if (channel1) {
            channel1->SetClip(clip);
            channel1->SetLoop(true);
            channel1->SetTime(time);
        }
        StartCoroutine(CrossBGM(1.0f), "CrossBGM");
    } else if (channel1) {
        channel1->SetClip(clip);
        channel1->SetLoop(true);
        channel1->SetTime(time);
        channel1->Play();
    }
    playBGM = true;
}

// The pieces follow one another rather than overlap: the wait is as long as the fade, and the new
// piece starts after it.
vz::Task SoundManager::CrossBGM(float fadeTime) {
    FadeOutBGM(fadeTime);
    co_await vz::WaitForSeconds{fadeTime};
    if (channel1) {
        channel1->Play();
    }
}

// LastMusic becomes -1 even when nothing is playing, unless withoutPlaying is set.
void SoundManager::StopBGM(float fadeTime, bool withoutPlaying) {
    if (!withoutPlaying) {
        DataManager::LoadData.LastMusic = -1;
    }
    if (!playBGM) {
        return;
    }
    if (fadeTime != 0) {
        // The playing source has to become channel2 first, since the fade acts on that channel;
        // the next StartBGM then uses the other source.
        ChangeChannel();
        FadeOutBGM(fadeTime);
    } else if (channel1) {
        channel1->Stop();
    }
    playBGM = false;
}

// Runs from gameVolume down to 0, whatever volume the source has at that moment. The callbacks
// read channel2 on each update instead of keeping the source it named at the start.
void SoundManager::FadeOutBGM(float time) {
    vz::Tweens::Value(
        gameObject(), gameVolume, 0, time, [this](double v) { OnUpdateFadeOutBGM(static_cast<float>(v)); },
        [this] { StopBGMForFadeOut(); });
}

void SoundManager::OnUpdateFadeOutBGM(float value) {
    if (channel2) {
        channel2->SetVolume(value);
    }
}

void SoundManager::StopBGMForFadeOut() {
    if (channel2) {
        channel2->Stop();
        // The fade left the volume at 0 and StartBGM sets none, so without this the next piece on
        // this source would be silent.
        channel2->SetVolume(1.0f);
    }
}

void SoundManager::FadeInBGM(float time) {
    vz::Tweens::Value(gameObject(), 0, gameVolume, time,
                      [this](double v) { OnUpdateFadeInBGM(static_cast<float>(v)); });
}

void SoundManager::OnUpdateFadeInBGM(float value) {
    if (channel1) {
        channel1->SetVolume(value);
    }
}

// Applies to both music sources at once, so a later swap keeps the level; sound effects are not
// touched.
void SoundManager::SetVolume(float vol) {
    gameVolume = vol;
    for (auto* s : {audioSource, subAudioSource}) {
        if (s) {
            s->SetVolume(vol);
        }
    }
}

// A forVolume of -1 means "from the current gameVolume". With gameVolume 1.0, a call with toVolume
// 0.3 and forVolume -1 fades channel1 from 1.0 to 0.3.
void SoundManager::FadeVolume(float toVolume, float time, float forVolume) {
    if (forVolume == -1) {
        forVolume = gameVolume;
    }
    // Set after the start value is taken, or the default fade would run from the target to itself.
    // gameVolume holds the target from here on, before the fade is over.
    gameVolume = toVolume;
    vz::Tweens::Value(gameObject(), forVolume, toVolume, time,
                      [this](double v) { OnUpdateFadeInBGM(static_cast<float>(v)); });
}

void SoundManager::Register() {
    vz::ComponentRegistry::Register<SoundManager>("SoundManager",
                                                  [](SoundManager& s, const vz::FieldReader& r) {
                                                      r("gameVolume", s.gameVolume);
                                                      r("MenuSE", s.MenuSE);
                                                      r("BGM", s.BGM);
                                                      r("SE", s.SE);
                                                  });
    // The dump goes through instance_ rather than a captured object, so it can outlive any one
    // manager; with none alive it gives a JSON null.
    vz::StateDump::Register("music", [] {
        nlohmann::ordered_json j = nlohmann::ordered_json::object();
        SoundManager* s = instance_;
        if (s == nullptr) {
            return nlohmann::ordered_json();
        }
        j["playBGM"] = s->playBGM;
        j["usingCom"] = static_cast<int>(s->usingCom);
        j["gameVolume"] = s->gameVolume;
        auto source = [](const vz::AudioSource* a) {
            nlohmann::ordered_json o = nlohmann::ordered_json::object();
            o["clip"] = a && a->clip() ? a->clip()->Path() : "";
            o["volume"] = a ? a->volume() : 0.0f;
            o["playing"] = a && a->isPlaying();
            return o;
        };
        j["main"] = source(s->audioSource);
        j["sub"] = source(s->subAudioSource);
        // The latest sounds played, oldest first: number and game time.
        auto played = [](const std::vector<Played>& list) {
            nlohmann::ordered_json a = nlohmann::ordered_json::array();
            for (const Played& p : list) {
                a.push_back({{"number", p.number}, {"time", p.time}});
            }
            return a;
        };
        j["soundEffects"] = played(s->effectsPlayed_);
        j["menuSounds"] = played(s->menuSoundsPlayed_);
        return j;
    });
}
