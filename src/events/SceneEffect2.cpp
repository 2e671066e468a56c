// The special screen effects of the second scene-effect command: the fragrance image, plain screens
// drawn by the second camera behind the player, the vignette, wall pictures, the logo and the time leap.
#include "audio/SoundManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Graphic.h"
#include "events/EventManager.h"
#include "events/IGameMenu.h"
#include "events/PresentationObjects.h"
#include "objects/MapObject.h"

namespace {

// The tag is the only link between creating a picture and removing it: no pointer is kept, so
// whatever should go with the walls must carry it.
constexpr const char* WALL_TAG = "WallImage";
constexpr int WALL_SOUND_EFFECT = 31;
constexpr int PLAYER_LAYER_OBJECT = 1005;

// Looked up again on each call below the effect animator's object. Effects 0, 7, 8, 13, 22 and 32
// all show this one image, so ending one of them hides it for the others too.
vz::GameObject* FragranceImage(const EventManager& events) {
    vz::Animator* effect = events.effectObj.Get();
    return effect ? effect->gameObject().FindChild("fragranceImage") : nullptr;
}

void SetFragranceShown(const EventManager& events, bool shown) {
    Presentation::SetShown(FragranceImage(events), shown);
}

// The second camera and the sprite it draws are switched as a pair; each half is skipped if it is
// missing.
void SetSolidScreenShown(EventManager& events, bool shown) {
    if (vz::Camera* camera = events.subCamera.Get()) {
        camera->SetEnabled(shown);
    }
    Presentation::SetShownOf(events.SolidPlayerScreen, shown);
}

// Plain screens 15 to 18: the animator lets go of the sprite so the colour set here stays.
void SetSolidScreenColour(EventManager& events, vz::Color colour, bool animated) {
    if (vz::Animator* animator = events.SolidPlayerScreen.Get()) {
        animator->SetEnabled(animated);
        if (auto* sprite = animator->gameObject().GetComponent<vz::SpriteRenderer>()) {
            sprite->color = colour;
        }
    }
}

// The image effect is added to the main camera the first time the vignette is turned on, and later
// only disabled, so it is reused. Turning it off where it was never added changes nothing on the
// camera. The veil is handled separately and still switches when there is no main camera.
void SetVignette(EventManager& events, bool on, float intensity, float blur) {
    vz::GameObject* cameraObject = vz::GameObject::FindWithTag("MainCamera");
    if (!cameraObject) {
        vz::Log::Warn("scene effect 2: no main camera for the vignette");
    } else {
        auto* effect = cameraObject->GetComponent<vz::ImageEffect>();
        if (!effect && on) {
            effect = cameraObject->AddComponent<vz::ImageEffect>();
        }
        if (effect) {
            effect->intensity = intensity;
            effect->blur = blur;
            effect->SetEnabled(on);
        }
    }
    if (vz::GameObject* veil = events.effectObjImage.Get()) {
        if (on) {
            // The tint is set only when turning on; turning off just deactivates the veil and
            // leaves its colour.
            for (vz::Graphic* g : veil->GetComponents<vz::Graphic>()) {
                g->color = {0, 0, 0, 0.392f};
            }
        }
        veil->SetActive(on);
    }
}

// Returns null, after a warning, when the scene has no such entry, so callers that go on to use
// the wall must check it. The wall becomes a child of the effect animator's object if there is
// one.
vz::GameObject* CreateWall(EventManager& events, size_t entry) {
    if (entry >= events.WallImage.size()) {
        vz::Log::Warn("scene effect 2: no wall picture {} in the scene", entry);
        return nullptr;
    }
    vz::Animator* effect = events.effectObj.Get();
    vz::GameObject* wall =
        vz::Resources::Instantiate(events.WallImage[entry], effect ? &effect->gameObject() : nullptr);
    if (wall) {
        wall->SetTag(WALL_TAG); // so that effects 31 and 35 take it away again
    }
    return wall;
}

void DestroyWalls() {
    for (vz::GameObject* wall : vz::GameObject::FindGameObjectsWithTag(WALL_TAG)) {
        vz::GameObject::Destroy(wall);
    }
}

// Layers belong to each object, and the pictures sit in the children: the whole tree moves.
void SetLayerOfTree(vz::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (vz::GameObject* child : object.children()) {
        SetLayerOfTree(*child, layer);
    }
}

// Switches the Camera component only, not its object. Effect 34 turns it off and effect 35 on
// again.
void SetMainCameraEnabled(bool enabled) {
    if (vz::GameObject* cameraObject = vz::GameObject::FindWithTag("MainCamera")) {
        if (auto* camera = cameraObject->GetComponent<vz::Camera>()) {
            camera->SetEnabled(enabled);
        }
    }
}

} // namespace

// Background part of effect 20. It must not continue the event itself, because effect 20 has
// already done that before starting it.
vz::Task EventManager::FadeSolidScreenAway() {
    Presentation::SetBool(SolidPlayerScreen, "Black", false);
    co_await vz::WaitForSeconds{1.5};
    SetSolidScreenShown(*this, false);
}

// Plays effect `i` and then continues the event exactly once. A case that breaks reaches the call
// at the end after its own waits; effect 20 returns early because ContinueThenStart has already
// moved the event on. Effects without a wait continue at once and leave their picture up until the
// matching effect removes it, as 13 and 14 do.
vz::Task EventManager::SceneEffect2Event(int i) {
    using vz::WaitForSeconds;
    namespace P = Presentation;
    switch (i) {
    case 0:
        SetFragranceShown(*this, true);
        P::SetBool(effectObj, "fragrance", true);
        co_await WaitForSeconds{1.0};
        break;
    case 1:
        P::SetBool(effectObj, "fragrance", false);
        SetFragranceShown(*this, false);
        break;
    case 2:
        // Sets the same trigger in two successive frames, giving the animator a frame to act on
        // the first before the second arrives.
        P::Trigger(stagingObj, "Moment_White");
        co_await vz::NextFrame{};
        P::Trigger(stagingObj, "Moment_White");
        break;
    case 3:
    case 5:
        // The screen has to be visible before its animation starts. Effects 4 and 6 run in
        // reverse: the flag is cleared, the 1.5 seconds pass, and only then is the screen hidden,
        // as hiding it first would cut the fade off.
        SetSolidScreenShown(*this, true);
        P::SetBool(SolidPlayerScreen, i == 3 ? "Black" : "White", true);
        co_await WaitForSeconds{1.5};
        break;
    case 4:
    case 6:
        P::SetBool(SolidPlayerScreen, i == 4 ? "Black" : "White", false);
        co_await WaitForSeconds{1.5};
        SetSolidScreenShown(*this, false);
        break;
    case 7:
        // Complete in itself: the image is shown, animated for 4 seconds and hidden again, so no
        // closing effect is needed.
        SetFragranceShown(*this, true);
        P::Trigger(effectObj, "half_black_and_return");
        co_await WaitForSeconds{4.0};
        SetFragranceShown(*this, false);
        break;
    case 8:
        SetFragranceShown(*this, true);
        P::SetBool(effectObj, "half_black", true);
        break;
    case 9:
        // Does not show the image itself, so it builds on effect 8 having done so. The event is
        // held for 0.5 + 15 = 15.5 seconds, and effect 10 later takes back both the text and the
        // darkening.
        P::Trigger(effectObj, "half_black_add");
        co_await WaitForSeconds{0.5};
        P::Trigger(flashTextObj, "FlashText");
        co_await WaitForSeconds{15.0};
        break;
    case 10:
        P::Trigger(flashTextObj, "Return");
        P::SetBool(effectObj, "half_black", false);
        // The image stays active for these 4 seconds so that the way back from half black can be
        // seen.
        co_await WaitForSeconds{4.0};
        SetFragranceShown(*this, false);
        break;
    case 11:
        SetVignette(*this, true, 0.7f, 0.8f);
        break;
    case 12:
        SetVignette(*this, false, 0, 0);
        break;
    case 13:
        SetFragranceShown(*this, true);
        P::SetBool(effectObj, "burning", true);
        break;
    case 14:
        P::SetBool(effectObj, "burning", false);
        SetFragranceShown(*this, false);
        break;
    case 15:
    case 17:
        SetSolidScreenShown(*this, true);
        // Opaque black for 15, opaque white for 17, with the animator off. Effects 16 and 18 set
        // the same colour with alpha 0, turn the animator back on and hide the screen, which
        // leaves it ready for the animated effects 3 and 5.
        SetSolidScreenColour(*this, i == 15 ? vz::Color{0, 0, 0, 1} : vz::Color{1, 1, 1, 1}, false);
        break;
    case 16:
    case 18:
        SetSolidScreenColour(*this, i == 16 ? vz::Color{0, 0, 0, 0} : vz::Color{1, 1, 1, 0}, true);
        SetSolidScreenShown(*this, false);
        break;
    case 19:
    case 28:
        // The wall is created between the closing and the opening white curtain, so the player
        // does not see it pop in. Effect 19 takes 1.5 + 1.5 = 3 seconds; effect 28 adds the sound
        // and one more second, 4 in all.
        P::Trigger(stagingObj, "FadeOut_White");
        co_await WaitForSeconds{1.5};
        if (i == 28) {
            // Without a sound manager the sound is skipped, but the extra second still passes, so
            // the timing stays the same.
            if (SoundManager* sound = SoundManager::Instance()) {
                sound->Soundeffect(WALL_SOUND_EFFECT);
            }
            co_await WaitForSeconds{1.0};
        }
        CreateWall(*this, i == 19 ? 0 : 1);
        P::Trigger(stagingObj, "FadeOut_White2");
        co_await WaitForSeconds{1.5};
        break;
    case 20:
        // Continues first: the event goes on while the plain screen fades away.
        ContinueThenStart([this] { return FadeSolidScreenAway(); }, "FadeSolidScreenAway");
        co_return;
    case 21:
        if (MapObject* object = FindEventObject(PLAYER_LAYER_OBJECT, "scene effect 2 (21)")) {
            // With a parent present the whole tree below it moves, siblings of the object
            // included; otherwise only the object and its own children do.
            vz::GameObject* holder = object->gameObject().parent();
            SetLayerOfTree(holder ? *holder : object->gameObject(), vz::Layers::NameToLayer("Player"));
        }
        break;
    case 22:
        SetFragranceShown(*this, true);
        // Same picture as effect 0, but the event continues without the one-second wait.
        P::SetBool(effectObj, "fragrance", true);
        break;
    case 23:
        co_await WaitForSeconds{1.0};
        P::SetShownOf(LogoImage, true);
        co_await WaitForSeconds{4.0};
        break;
    case 24:
        P::Trigger(LogoImage, "rivers");
        co_await WaitForSeconds{2.0};
        P::SetShownOf(LogoImage, false);
        break;
    case 25:
        P::Trigger(timeleapEffectObj, "time_leap");
        co_await WaitForSeconds{7.0};
        break;
    case 26:
        IGameMenu::Current().StartTapEffect();
        break;
    case 27:
        // A weaker form of effect 11, at 60 percent of its values: 0.7 becomes 0.42 and 0.8
        // becomes 0.48. Effect 12 ends either one.
        SetVignette(*this, true, 0.42f, 0.48f);
        break;
    case 29:
        // Unlike the other walls, this one is moved to its parent's origin and put first among its
        // siblings.
        if (vz::GameObject* wall = CreateWall(*this, 2)) {
            wall->transform().SetLocalPosition({0, 0, 0});
            wall->SetAsFirstSibling();
        }
        break;
    case 30:
        CreateWall(*this, 3);
        break;
    case 31:
        DestroyWalls();
        break;
    case 32:
        SetFragranceShown(*this, true);
        P::SetBool(effectObj, "flashing", true);
        break;
    case 33:
        P::SetBool(effectObj, "flashing", false);
        SetFragranceShown(*this, false);
        break;
    case 34: {
        // First half of a pair that effect 35 completes. The waits add up to 5.25 + 0.5 + 1 + 1.5
        // = 8.25 seconds before the event continues.
        P::SetBool(timeleapEffectObj, "time_leap2", true);
        co_await WaitForSeconds{5.25};
        P::Trigger(stagingObj, "FadeOut_Black2");
        co_await WaitForSeconds{0.5};
        // Resolved only after the waits, since the object may have gone in the meantime. The
        // ripples become a sibling of the effect object, not a child like the walls.
        vz::Animator* effect = effectObj.Get();
        vz::GameObject* parent = effect ? effect->gameObject().parent() : nullptr;
        if (vz::GameObject* ripples = vz::Resources::Instantiate(kyomeiEffectObj, parent)) {
            ripples->SetTag(WALL_TAG); // taken away with the walls by effect 35
        }
        // Stays off when this effect ends; effect 35 is the one that turns it on again.
        SetMainCameraEnabled(false);
        co_await WaitForSeconds{1.0};
        P::SetBool(timeleapEffectObj, "time_leap2", false);
        co_await WaitForSeconds{1.5};
        break;
    }
    case 35:
        P::SetBool(timeleapEffectObj, "time_leap2", true);
        co_await WaitForSeconds{5.5};
        // Removes the ripples of effect 34 along with any walls still standing, and restores the
        // main camera before the curtain is triggered.
        DestroyWalls();
        SetMainCameraEnabled(true);
        P::Trigger(stagingObj, "Moment_Black");
        P::SetBool(timeleapEffectObj, "time_leap2", false);
        co_await WaitForSeconds{1.5};
        break;
    default:
        // Not stalling the story matters more than the missing effect.
        vz::Log::Warn("scene effect 2 number {} is not defined; the event goes on", i);
        break;
    }
    AdditionalRunEventNode();
}
