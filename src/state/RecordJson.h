#pragma once
// Reading one member of a stored preference record: a missing member keeps its default,
// a member of the wrong type keeps it too and is logged.
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <string>

namespace RecordJson {

template <typename T> bool Fits(const nlohmann::json& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value.is_boolean();
    } else if constexpr (std::is_integral_v<T>) {
        return value.is_number_integer() ||
               (value.is_number_float() &&
                value.get<double>() == static_cast<double>(value.get<long long>()));
    } else if constexpr (std::is_floating_point_v<T>) {
        return value.is_number();
    } else {
        return value.is_string();
    }
}

template <typename T> void Read(const nlohmann::json& doc, const char* record, const char* name, T& target) {
    auto it = doc.find(name);
    if (it == doc.end()) {
        return;
    }
    if (!Fits<T>(*it)) {
        vz::Log::Warn("preference record \"{}\": member \"{}\" has the wrong type; keeping its default",
                      record, name);
        return;
    }
    target = it->get<T>();
}

} // namespace RecordJson
