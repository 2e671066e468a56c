#pragma once
// An animator controller as data: parameters, states with their motions, and transitions.
//
// {"parameters": {"openMenu": "bool", "floor": "int", "TapEffect": "trigger"},
//  "defaultState": "Closed",
//  "states": {"Open": {"duration": 0.41, "loop": false,
//                      "tracks": [{"path": "Panel", "property": "alpha", "keys": [[0, 0], [0.41, 1]]}]}},
//  "transitions": [{"from": "Closed", "to": "Open", "when": {"openMenu": true}},
//                  {"from": "*", "to": "Tap", "when": {"TapEffect": true}},
//                  {"from": "Tap", "to": "Closed", "afterMotion": true}]}
//
// Numbers interpolate linearly between keys; true/false and texts hold from their key on.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatedProperty.h"

namespace vz {

enum class AnimParamType { Bool, Int, Trigger };

struct AnimTrack {
    std::string path;
    std::string property;
    std::vector<std::pair<double, AnimValue>> keys; // sorted by time
    /// The value at time t (held before the first and after the last key).
    AnimValue Evaluate(double t) const;
};

struct AnimState {
    std::string name;
    double duration = 0;
    bool loop = false;
    std::vector<AnimTrack> tracks;
};

struct AnimCondition {
    std::string param;
    enum class Op { Equals, Greater, Less } op = Op::Equals;
    int value = 0; // bools as 0 or 1; triggers need no value
};

struct AnimTransition {
    std::string from; // "*" for any state
    std::string to;
    std::vector<AnimCondition> conditions;
    bool afterMotion = false; // only once the current state's motion has played out
};

struct AnimatorController {
    std::unordered_map<std::string, AnimParamType> parameters;
    std::unordered_map<std::string, int> defaults;
    std::string defaultState;
    std::unordered_map<std::string, AnimState> states;
    std::vector<AnimTransition> transitions;

    /// Parses a controller; throws SceneDataError naming `file` and the bad part.
    static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& doc,
                                                           const std::string& file);
    /// Loads "animations/…" by resource path, cached; null and a log line when missing or broken.
    static std::shared_ptr<const AnimatorController> Load(const std::string& resourcePath);
};

} // namespace vz
