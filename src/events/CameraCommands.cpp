/*
 * Builds the event nodes that move the main camera to a map cell, bring it back to the player, or
 * detach it. Fields are parsed when the node is added, so a bad number throws before SetEventNode;
 * the stored lambda runs later. Each lambda raises runEventCount and continues the event through
 * AdditionalRunEventNode, either directly or when its glide ends.
 */
#include "events/CameraCommands.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Tweens.h"
#include "events/CommandText.h"
#include "events/EventManager.h"
#include "map/MapManager.h"
#include "objects/Player.h"

namespace {

constexpr float CAMERA_DEPTH = -50.0f;
constexpr vz::Vec3 OVER_PLAYER{0.0f, -1.4f, CAMERA_DEPTH};

vz::GameObject* MainCamera(const EventManager& events) {
    if (vz::Camera* camera = vz::Camera::main()) {
        return &camera->gameObject();
    }
    vz::Log::Warn("{}: the scene has no main camera; the event goes on", events.Where());
    return nullptr;
}

// The glide's end continues the event, unless the event engine is gone by then.
std::function<void()> ContinueWhenDone(EventManager& events) {
    vz::WeakRef<EventManager> manager(&events);
    return [manager] {
        if (EventManager* m = manager.Get()) {
            m->AdditionalRunEventNode();
        }
    };
}

} // namespace

// code 6
void AddMoveCameraEvent(EventManager& events, int key, int order, const std::string& cmd) {
    const std::vector<std::string> fields = CommandText::Split(cmd);
    const int x = CommandText::IntField(fields, 0);
    const int y = CommandText::IntField(fields, 1);
    const float seconds = CommandText::FloatField(fields, 2);
    // Only the presence of a fourth field counts, not its text: "3:4:1.5" leaves the second camera
    // alone, while "3:4:1.5:0" and even "3:4:1.5:" move it, since Split keeps empty fields.
    const bool moveSubCamera = fields.size() >= 4;
    const float convX = MapManager::ClcCoordinateX(x, y);
    const float convY = MapManager::ClcCoordinateY(x, y);
    events.SetEventNode(key, order, [&events, convX, convY, seconds, moveSubCamera] {
        ++events.runEventCount;
        const vz::Vec3 target{convX, convY, CAMERA_DEPTH};
        if (moveSubCamera) {
            if (vz::Camera* sub = events.subCamera.Get()) {
                sub->transform().SetPosition(target);
            }
        }
        vz::GameObject* camera = MainCamera(events);
        if (!camera) {
            // No glide starts without a camera, so nothing would call the continuation later; the
            // event has to go on from here.
            events.AdditionalRunEventNode();
            return;
        }
        vz::Tweens::Move(*camera, target, seconds, ContinueWhenDone(events));
    });
}

// code 7
void AddReturnCameraEvent(EventManager& events, int key, int order, const std::string& cmd) {
    const std::vector<std::string> fields = CommandText::Split(cmd);
    const float seconds = CommandText::FloatField(fields, 0);
    const bool moveSubCamera = fields.size() >= 2;
    events.SetEventNode(key, order, [&events, seconds, moveSubCamera] {
        ++events.runEventCount;
        if (moveSubCamera) {
            if (vz::Camera* sub = events.subCamera.Get()) {
                sub->transform().SetLocalPosition(OVER_PLAYER);
            }
        }
        vz::GameObject* camera = MainCamera(events);
        Player* player = Player::Instance();
        if (!camera || !player) {
            // A missing camera was already logged by MainCamera, so only the missing player is
            // reported here.
            if (camera) {
                vz::Log::Warn("{}: return camera: there is no player; the event goes on", events.Where());
            }
            events.AdditionalRunEventNode();
            return;
        }
        // OVER_PLAYER is an offset from the player, so the camera must be its child before the
        // local glide starts.
        camera->SetParent(&player->gameObject(), true);
        vz::Tweens::MoveLocal(*camera, OVER_PLAYER, seconds, ContinueWhenDone(events));
    });
}

// code 8
void AddLeaveCameraEvent(EventManager& events, int key, int order) {
    events.SetEventNode(key, order, [&events] {
        ++events.runEventCount;
        if (vz::GameObject* camera = MainCamera(events)) {
            camera->SetParent(nullptr, true);
        }
        // There is no glide to wait for, so the event continues at once.
        events.AdditionalRunEventNode();
    });
}
