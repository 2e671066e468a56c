/*
 * Clears the shared start flags when the scene starts, then lets the button mark a new game and
 * load the main scene.
 */
#include "shell/StandInTitle.h"

#include "audio/SoundManager.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "state/CurrentState.h"
#include "state/DataManager.h"

void StandInTitle::Start() {
    // The title clears these at its start.
    CurrentState::IsNewGame = false;
    CurrentState::SS = false;
    CurrentState::ContinueMusic = false;
    if (auto* button = newGameButton.Get()) {
        button->AddListener([] {
            if (auto* sound = SoundManager::Instance()) {
                sound->ButtonSE(3);
            }
            StartNewGame();
        });
    }
}

void StandInTitle::StartNewGame() {
    // Both values are set before the scene change, so the main scene starts with a new game at
    // section 0.
    CurrentState::IsNewGame = true;
    DataManager::LoadData.LastGameSection = 0;
    vz::Engine::Current().scenes().LoadScene("Main");
}
