#pragma once
// Component types by name, with how each reads its fields from scene and prefab files.
// Each module registers its types from a Register...Components() function the program calls.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/scene/FieldReader.h"

namespace vz {

class Component;

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using Binder = std::function<void(Component&, const FieldReader&)>;

    struct Entry {
        std::string name;
        Factory create;
        Binder bind;
    };

    /// Registers T under `name`; `bind` reads its fields (may be empty for types without fields).
    template <typename T>
    static void Register(const std::string& name, std::function<void(T&, const FieldReader&)> bind = {}) {
        Binder b;
        if (bind) {
            b = [bind](Component& c, const FieldReader& r) { bind(static_cast<T&>(c), r); };
        }
        Add(typeid(T), Entry{name, [] { return std::unique_ptr<Component>(std::make_unique<T>()); }, b});
    }

    static const Entry* Find(const std::string& name);
    static const Entry* Find(const std::type_info& type);

private:
    static void Add(const std::type_info& type, Entry entry);
};

} // namespace vz
