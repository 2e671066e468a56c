#pragma once
// Reading one member of a stored preference record: a missing member keeps its default; a member of the
// wrong type, or a number outside the member's range, keeps it too and is logged.
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

namespace RecordJson {

/// Bounds a stored number must lie within (both ends included).
template <typename T> struct Range {
    T low = std::numeric_limits<T>::lowest();
    T high = std::numeric_limits<T>::max();
};

/// True when `value` has the member's type and, for numbers, lies within `range`. Integer members take
/// JSON integers only; a float member takes any finite number.
template <typename T> bool Fits(const nlohmann::json& value, Range<T> range = {}) {
    if constexpr (std::is_same_v<T, bool>) {
        return value.is_boolean();
    } else if constexpr (std::is_integral_v<T>) {
        // Compared in the stored type, so no conversion can overflow.
        if (value.is_number_unsigned()) {
            const auto v = value.get<std::uint64_t>();
            return range.high >= 0 && v <= static_cast<std::uint64_t>(range.high) &&
                   (range.low <= 0 || v >= static_cast<std::uint64_t>(range.low));
        }
        if (value.is_number_integer()) {
            const auto v = value.get<std::int64_t>();
            return v >= static_cast<std::int64_t>(range.low) && v <= static_cast<std::int64_t>(range.high);
        }
        return false;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) {
            return false;
        }
        const double v = value.get<double>();
        return std::isfinite(v) && v >= static_cast<double>(range.low) &&
               v <= static_cast<double>(range.high);
    } else {
        return value.is_string();
    }
}

template <typename T>
void Read(const nlohmann::json& doc, const char* record, const char* name, T& target, Range<T> range = {}) {
    auto it = doc.find(name);
    if (it == doc.end()) {
        return;
    }
    if (!Fits<T>(*it, range)) {
        vz::Log::Warn("preference record \"{}\": member \"{}\" holds {}, which is not a valid value; keeping "
                      "its default",
                      record, name, it->dump().substr(0, 40));
        return;
    }
    target = it->get<T>();
}

} // namespace RecordJson
