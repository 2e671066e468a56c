#pragma once
// Reads a component's fields from its JSON object in a scene or prefab file. A field that is absent
// keeps its default; a field of the wrong type is an error naming the file, object and field.
#include <array>
#include <functional>
#include <initializer_list>
#include <set>
#include <string_view>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"

namespace vz {

class GameObject;

/// Bad data in a scene, prefab or controller file.
class SceneDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Object references waiting until the whole tree exists.
struct PendingReferences {
    struct Ref {
        std::string path;
        std::string where;
        std::function<bool(GameObject*)> bind; // false: the object lacks the wanted component
    };
    std::vector<Ref> refs;
};

class FieldReader {
public:
    FieldReader(const nlohmann::json& fields, std::string where, PendingReferences& pending);

    // Asking for a field marks it read, so that a key no binder asks for can be reported.
    bool Has(const char* name) const {
        read_.insert(name);
        return fields_.contains(name);
    }
    const nlohmann::json& Raw(const char* name) const {
        read_.insert(name);
        return fields_.at(name);
    }
    /// The keys of the object that nothing has asked for so far, `ignored` aside.
    std::vector<std::string> UnreadKeys(std::initializer_list<std::string_view> ignored = {}) const;
    /// Where these fields come from, for messages: "file: object path: Type".
    const std::string& Where() const { return where_; }

    void operator()(const char* name, bool& out) const;
    void operator()(const char* name, int& out) const;
    void operator()(const char* name, float& out) const;
    void operator()(const char* name, double& out) const;
    void operator()(const char* name, std::string& out) const;
    void operator()(const char* name, Vec2& out) const;
    void operator()(const char* name, Vec3& out) const;
    void operator()(const char* name, Color& out) const;
    void operator()(const char* name, Rect& out) const;
    template <typename T> void operator()(const char* name, std::vector<T>& out) const {
        if (!Has(name)) {
            return;
        }
        const auto& v = fields_.at(name);
        if (!v.is_array()) {
            Fail(name, "an array");
        }
        std::vector<T> result;
        result.reserve(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            T item{};
            FieldReader(nlohmann::json{{"item", v[i]}}, where_ + "." + name + "[" + std::to_string(i) + "]",
                        pending_)("item", item);
            result.push_back(std::move(item));
        }
        out = std::move(result);
    }
    /// An enumeration stored as its number.
    template <typename E>
    requires std::is_enum_v<E>
    void operator()(const char* name, E& out) const {
        if (Has(name)) {
            int v = static_cast<int>(out);
            (*this)(name, v);
            out = static_cast<E>(v);
        }
    }

    /// A reference to another object by child path (from the scene root, or from the prefab root).
    void Ref(const char* name, WeakRef<GameObject>& out) const;
    /// A reference to the component of type T on the object at that path.
    template <typename T> void Ref(const char* name, WeakRef<T>& out) const {
        std::string path;
        if (!ReadPath(name, path)) {
            return;
        }
        pending_.refs.push_back({path, where_ + "." + name, [&out](GameObject* o) {
                                     T* c = FindComponent<T>(o);
                                     out = WeakRef<T>(c);
                                     return c != nullptr;
                                 }});
    }
    template <typename T> void RefList(const char* name, std::vector<WeakRef<T>>& out) const {
        if (!Has(name)) {
            return;
        }
        const auto& v = fields_.at(name);
        if (!v.is_array()) {
            Fail(name, "an array of object paths");
        }
        out.assign(v.size(), WeakRef<T>{});
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_string()) {
                Fail(name, "an array of object paths");
            }
            pending_.refs.push_back({v[i].get<std::string>(),
                                     where_ + "." + name + "[" + std::to_string(i) + "]",
                                     [&out, i](GameObject* o) {
                                         T* c = FindComponent<T>(o);
                                         out[i] = WeakRef<T>(c);
                                         return c != nullptr;
                                     }});
        }
    }

    [[noreturn]] void Fail(const char* name, const char* expected) const;

private:
    template <typename T> static T* FindComponent(GameObject* o);
    bool ReadPath(const char* name, std::string& path) const;

    const nlohmann::json& fields_;
    std::string where_;
    PendingReferences& pending_;
    mutable std::set<std::string, std::less<>> read_;
};

} // namespace vz

#include "engine/scene/GameObject.h"

template <typename T> T* vz::FieldReader::FindComponent(GameObject* o) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return o;
    } else {
        return o->GetComponent<T>();
    }
}
