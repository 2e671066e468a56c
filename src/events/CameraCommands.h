#pragma once
// Event commands that steer the main camera (and the second camera that follows it).
#include <string>

class EventManager;

/// Code 6: "x:y:seconds[:any]": glides the camera to cell (x, y); with a fourth field the second camera
/// jumps there at once. Continues when the glide ends.
void AddMoveCameraEvent(EventManager& events, int key, int order, const std::string& cmd);
/// Code 7: "seconds[:any]": the camera follows the player again, gliding back over its head.
void AddReturnCameraEvent(EventManager& events, int key, int order, const std::string& cmd);
/// Code 8: the camera stops following the player and stays where it is.
void AddLeaveCameraEvent(EventManager& events, int key, int order);
