#pragma once
// Background music on two channels with sequential fades, scene effects and menu sounds. Lives on the
// persistent object, so music can play on across scene loads.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"

class SoundManager : public vz::Component {
public:
    enum class eUsingCom { main = 0, sub = 1 };

    static SoundManager* Instance() { return instance_; }

    void Awake() override;
    void OnDestroy() override;

    void InitializeSoundManager(int i);
    void ButtonSE(int NoOfSE);
    void Soundeffect(int NoOfSE);
    /// Waits, then plays the effect; the caller starts it on its own object.
    vz::Task SoundeffectCoroutine(int NoOfSE, float waitTime);
    void ChangeChannel();
    void StartBGM(int NoOfSE, float time, bool withoutPlaying);
    void StopBGM(float fadeTime, bool withoutPlaying);
    vz::Task CrossBGM(float fadeTime);
    void FadeInBGM(float time);
    void FadeOutBGM(float time);
    void SetVolume(float vol);
    void FadeVolume(float toVolume, float time, float forVolume);

    float gameVolume = 1.0f;
    vz::AudioSource* audioSource = nullptr;
    vz::AudioSource* subAudioSource = nullptr;
    vz::AudioSource* SEAudioSource = nullptr;
    vz::AudioSource* channel1 = nullptr;
    vz::AudioSource* channel2 = nullptr;
    // Scene configuration: resource paths of the clips, by number.
    std::vector<std::string> MenuSE;
    std::vector<std::string> BGM;
    std::vector<std::string> SE;
    bool playBGM = false;
    eUsingCom usingCom = eUsingCom::main;

    /// Registers the component type and the "music" state-dump section.
    static void Register();

    /// A sound played, for the state dump: its number and the game time it started.
    struct Played {
        int number;
        double time;
    };
    static constexpr size_t PLAYED_KEPT = 256;
    const std::vector<Played>& EffectsPlayed() const { return effectsPlayed_; }
    const std::vector<Played>& MenuSoundsPlayed() const { return menuSoundsPlayed_; }

private:
    static void Record(std::vector<Played>& list, int number);
    std::vector<Played> effectsPlayed_;
    std::vector<Played> menuSoundsPlayed_;

    std::shared_ptr<vz::AudioClip> Clip(const std::vector<std::string>& table, int number,
                                        const char* what) const;
    void OnUpdateFadeOutBGM(float value);
    void StopBGMForFadeOut();
    void OnUpdateFadeInBGM(float value);

    inline static SoundManager* instance_ = nullptr;
};
