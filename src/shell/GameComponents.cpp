/*
 * Runs the registration functions of the engine's component groups, then those of the game
 * modules, and finally tells the text class when to use Chinese faces. That last step passes a
 * function instead of a value, so the language held by DataManager is read whenever the function
 * is called.
 */
#include "shell/GameComponents.h"

#include "audio/SoundManager.h"
#include "dialogue/DialogueComponents.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "events/EventComponents.h"
#include "map/MapComponents.h"
#include "objects/ObjectComponents.h"
#include "shell/ShellComponents.h"
#include "state/DataManager.h"

void RegisterGameComponents() {
    vz::RegisterAnimComponents();
    vz::RegisterRenderComponents();
    vz::RegisterUiComponents();
    vz::RegisterAudioComponents();
    DataManager::Register();
    SoundManager::Register();
    RegisterMapComponents();
    RegisterObjectComponents();
    RegisterEventComponents();
    RegisterDialogueComponents();
    RegisterShellComponents();
    // Map titles, slot captions and every other text follow the language's face, as the talk does.
    vz::Text::UseChineseFacesWhen([] { return DataManager::LoadDataOnDLC.Language == "CH"; });
}
