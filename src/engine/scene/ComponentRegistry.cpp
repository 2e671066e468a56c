/*
 * Holds one entry per type name, plus a map from C++ type to name, so a lookup by type takes two
 * steps and ends at the same entry.
 */
#include "engine/scene/ComponentRegistry.h"

#include <unordered_map>

#include "engine/scene/Component.h"

namespace vz {

namespace {
struct Tables {
    std::unordered_map<std::string, ComponentRegistry::Entry> byName;
    std::unordered_map<std::type_index, std::string> nameOf;
};
Tables& tables() {
    static Tables t;
    return t;
}
} // namespace

void ComponentRegistry::Add(const std::type_info& type, Entry entry) {
    // Copy the name first: the next line moves the entry away. Adding a name again replaces its
    // earlier entry.
    tables().nameOf[std::type_index(type)] = entry.name;
    tables().byName[entry.name] = std::move(entry);
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const std::string& name) {
    auto it = tables().byName.find(name);
    return it == tables().byName.end() ? nullptr : &it->second;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const std::type_info& type) {
    auto it = tables().nameOf.find(std::type_index(type));
    return it == tables().nameOf.end() ? nullptr : Find(it->second);
}

} // namespace vz
