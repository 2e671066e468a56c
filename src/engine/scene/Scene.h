#pragma once
// A loaded scene: its name and its root objects in order.
#include <string>
#include <vector>

namespace vz {

class GameObject;

struct Scene {
    std::string name;
    std::vector<GameObject*> roots;
    bool persistent = false; // the scene of objects kept across loads
};

} // namespace vz
