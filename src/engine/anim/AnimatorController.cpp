/*
 * Reads animator controllers from JSON and computes the value of an animation track at a given
 * time. Loading goes through a cache by resource path; on a miss the document is parsed into
 * parameters, states with their tracks, and transitions, in that order, because transitions are
 * checked against the other two. Parsing throws at the first mistake, and the loader turns that
 * into a log line and a null result. Parsing also sorts each track's keys by time, which the
 * evaluation relies on.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Resources.h"

namespace vz {

// Holds the first key's value before the track begins and the last key's after it ends. In
// between, two numbers are blended linearly: with keys (0, 0) and (2, 10), t = 0.5 gives 0 + 10 *
// 0.5 / 2 = 2.5. Keys must be in ascending time order. A track without keys gives the number 0.
AnimValue AnimTrack::Evaluate(double t) const {
    if (keys.empty()) {
        return 0.0;
    }
    if (t <= keys.front().first) {
        return keys.front().second;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        const auto& [t1, v1] = keys[i];
        // The comparison is strict, so at exactly a later key's time that key already applies.
        // Where several later keys share a time, the last of them wins, which allows a sudden
        // jump.
        if (t < t1) {
            const auto& [t0, v0] = keys[i - 1];
            const double* a = std::get_if<double>(&v0);
            const double* b = std::get_if<double>(&v1);
            if (a && b && t1 > t0) {
                return *a + (*b - *a) * (t - t0) / (t1 - t0);
            }
            // Booleans and texts can't be blended, so the earlier key's value holds until the next
            // key's time.
            return v0;
        }
    }
    return keys.back().second;
}

namespace {
// Being noreturn, it lets callers end a branch here without returning a value or setting a
// variable. The file name leads every message.
[[noreturn]] void Bad(const std::string& file, const std::string& what) {
    throw SceneDataError(file + ": " + what);
}

AnimValue ReadValue(const nlohmann::json& v, const std::string& file, const std::string& where) {
    if (v.is_boolean()) {
        return v.get<bool>();
    }
    // Integers are stored as double too, so a track mixing 1 and 0.5 still blends in Evaluate.
    // Null, arrays and objects are rejected below.
    if (v.is_number()) {
        return v.get<double>();
    }
    if (v.is_string()) {
        return v.get<std::string>();
    }
    Bad(file, where + ": a key value must be a number, true/false or a text");
}
} // namespace

// Throws SceneDataError for the mistakes checked here; a member read through `value()` with the
// wrong type throws the JSON library's own exception instead. Callers must expect both. The
// half-built controller is dropped in either case.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const nlohmann::json& doc,
                                                                    const std::string& file) {
    auto c = std::make_shared<AnimatorController>();
    if (!doc.is_object()) {
        Bad(file, "a controller must be a JSON object");
    }
    if (doc.contains("parameters")) {
        if (!doc["parameters"].is_object()) {
            Bad(file, "'parameters' must be an object of name: type");
        }
        for (const auto& [name, declared] : doc["parameters"].items()) {
            // A parameter is declared either as "speed": "int" or as an object with "type" and an
            // optional "default". Other forms leave the type empty and are rejected below.
            std::string type = declared.is_string()
                                   ? declared.get<std::string>()
                                   : (declared.is_object() ? declared.value("type", "") : "");
            AnimParamType t;
            if (type == "bool") {
                t = AnimParamType::Bool;
            } else if (type == "int") {
                t = AnimParamType::Int;
            } else if (type == "trigger") {
                t = AnimParamType::Trigger;
            } else {
                Bad(file, "parameter '" + name + "' must be of type bool, int or trigger");
            }
            c->parameters[name] = t;
            // Defaults are kept as int whatever the parameter type: true becomes 1, and a fraction
            // or a text becomes 0.
            int def = 0;
            if (declared.is_object() && declared.contains("default")) {
                const auto& d = declared["default"];
                def = d.is_boolean() ? (d.get<bool>() ? 1 : 0) : (d.is_number_integer() ? d.get<int>() : 0);
            }
            c->defaults[name] = def;
        }
    }
    if (!doc.contains("states") || !doc["states"].is_object() || doc["states"].empty()) {
        Bad(file, "a controller needs a 'states' object with at least one state");
    }
    for (const auto& [name, s] : doc["states"].items()) {
        if (!s.is_object()) {
            Bad(file, "state '" + name + "' must be an object");
        }
        AnimState st;
        st.name = name;
        // Checked by hand so that the message names the state.
        if (s.contains("duration") && !s["duration"].is_number()) {
            Bad(file, "state '" + name + "': 'duration' must be a number of seconds");
        }
        st.duration = s.value("duration", 0.0);
        st.loop = s.value("loop", false);
        if (s.contains("tracks")) {
            if (!s["tracks"].is_array()) {
                Bad(file, "state '" + name + "': 'tracks' must be an array");
            }
            for (const auto& tr : s["tracks"]) {
                AnimTrack track;
                if (!tr.is_object() || !tr.contains("property") || !tr["property"].is_string()) {
                    Bad(file, "state '" + name + "': every track needs a 'property'");
                }
                track.path = tr.value("path", "");
                track.property = tr["property"].get<std::string>();
                if (!tr.contains("keys") || !tr["keys"].is_array() || tr["keys"].empty()) {
                    Bad(file, "state '" + name + "', track '" + track.property +
                                  "': 'keys' must list [time, value]");
                }
                for (const auto& k : tr["keys"]) {
                    if (!k.is_array() || k.size() != 2 || !k[0].is_number()) {
                        Bad(file, "state '" + name + "', track '" + track.property +
                                      "': every key is [time, value]");
                    }
                    track.keys.emplace_back(k[0].get<double>(),
                                            ReadValue(k[1], file, "state '" + name + "'"));
                }
                // Keys may stand in any order in the file. The sort is stable, so keys of equal
                // time keep their file order, which decides the value Evaluate gives from that
                // time on.
                std::stable_sort(track.keys.begin(), track.keys.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
                // A state lasts at least until its latest key: a duration of 1 with a key at 2.5
                // becomes 2.5. A longer declared duration stays, leaving the last values held.
                for (const auto& [t, v] : track.keys) {
                    st.duration = std::max(st.duration, t);
                }
                st.tracks.push_back(std::move(track));
            }
        }
        c->states[name] = std::move(st);
    }
    c->defaultState = doc.value("defaultState", "");
    if (c->defaultState.empty()) {
        // The JSON library keeps object members sorted by name, so this is the alphabetically
        // first state, not the first one written in the file.
        c->defaultState = doc["states"].begin().key();
    }
    if (!c->states.contains(c->defaultState)) {
        Bad(file, "default state '" + c->defaultState + "' is not a state");
    }
    if (doc.contains("transitions")) {
        if (!doc["transitions"].is_array()) {
            Bad(file, "'transitions' must be an array");
        }
        for (const auto& t : doc["transitions"]) {
            AnimTransition tr;
            if (!t.is_object() || !t.contains("to") || !t["to"].is_string()) {
                Bad(file, "every transition needs a 'to' state");
            }
            // A transition without "from" gets "*", which the check below accepts in place of a
            // state name. "to" must always name a state.
            tr.from = t.value("from", "*");
            tr.to = t["to"].get<std::string>();
            tr.afterMotion = t.value("afterMotion", false);
            if (!c->states.contains(tr.to) || (tr.from != "*" && !c->states.contains(tr.from))) {
                Bad(file, "transition " + tr.from + " -> " + tr.to + " names an unknown state");
            }
            if (t.contains("when")) {
                if (!t["when"].is_object()) {
                    Bad(file, "transition " + tr.from + " -> " + tr.to + ": 'when' must be an object");
                }
                // Each member gives one condition on a declared parameter; without "when" the list
                // stays empty. The value's kind is not compared with the parameter's declared
                // type.
                for (const auto& [param, v] : t["when"].items()) {
                    if (!c->parameters.contains(param)) {
                        Bad(file, "transition " + tr.from + " -> " + tr.to + " uses unknown parameter '" +
                                      param + "'");
                    }
                    AnimCondition cond;
                    cond.param = param;
                    // true and false become 1 and 0, matching how parameter defaults are stored.
                    // Plain values leave the condition's operator at its default, while {"gt": 2}
                    // sets Greater with 2. Numbers must be written as integers, so 2.0 is
                    // rejected.
                    if (v.is_boolean()) {
                        cond.value = v.get<bool>() ? 1 : 0;
                    } else if (v.is_number_integer()) {
                        cond.value = v.get<int>();
                    } else if (v.is_object() && v.contains("gt") && v["gt"].is_number_integer()) {
                        cond.op = AnimCondition::Op::Greater;
                        cond.value = v["gt"].get<int>();
                    } else if (v.is_object() && v.contains("lt") && v["lt"].is_number_integer()) {
                        cond.op = AnimCondition::Op::Less;
                        cond.value = v["lt"].get<int>();
                    } else {
                        Bad(file, "transition " + tr.from + " -> " + tr.to + ": condition on '" + param +
                                      "' must be true/false, a number, {\"gt\": n} or {\"lt\": n}");
                    }
                    tr.conditions.push_back(cond);
                }
            }
            c->transitions.push_back(std::move(tr));
        }
    }
    return c;
}

// Callers asking for the same path share one immutable controller, which the cache keeps alive, so
// a file changed after its first successful load is not read again. Null means that the document
// could not be loaded or parsed; failures are not cached, so the next call tries again.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& resourcePath) {
    static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> cache;
    if (auto it = cache.find(resourcePath); it != cache.end() && it->second) {
        return it->second;
    }
    const nlohmann::json* doc = Resources::LoadJson(resourcePath);
    if (doc == nullptr) {
        return nullptr;
    }
    try {
        auto c = Parse(*doc, resourcePath);
        // Reached only when Parse succeeded, so a broken controller never enters the cache.
        cache[resourcePath] = c;
        return c;
    } catch (const SceneDataError& e) {
        Log::Error("{}", e.what());
        return nullptr;
    } catch (const nlohmann::json::exception& e) {
        // A member of the wrong type: the animator goes without its motions, the scene goes on.
        Log::Error("{}: not an animation controller: {}", resourcePath, e.what());
        return nullptr;
    }
}

} // namespace vz
