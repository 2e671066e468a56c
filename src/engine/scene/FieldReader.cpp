/*
 * Copies values from one JSON object into a component's fields, with one overload per C++ type.
 * Has records each key as it is asked for, so UnreadKeys means something only after the binder has
 * run. A value of the wrong shape ends in Fail, which throws, so fields bound before it keep their
 * new values. Object references are not looked up here; ReadPath only supplies the path that Ref
 * queues in pending_.
 */
#include "engine/scene/FieldReader.h"

#include <algorithm>

namespace vz {

// Holds references to `fields` and `pending`, not copies, so both must outlive the reader.
FieldReader::FieldReader(const nlohmann::json& fields, std::string where, PendingReferences& pending)
    : fields_(fields), where_(std::move(where)), pending_(pending) {}

std::vector<std::string> FieldReader::UnreadKeys(std::initializer_list<std::string_view> ignored) const {
    std::vector<std::string> unread;
    // Without this check, items() on an array would report its indexes as unread keys.
    if (!fields_.is_object()) {
        return unread;
    }
    for (const auto& [key, value] : fields_.items()) {
        const bool skip = read_.contains(key) ||
                          std::find(ignored.begin(), ignored.end(), std::string_view(key)) != ignored.end();
        if (!skip) {
            unread.push_back(key);
        }
    }
    return unread;
}

void FieldReader::Fail(const char* name, const char* expected) const {
    throw SceneDataError(where_ + ": field '" + name + "' must be " + expected);
}

void FieldReader::operator()(const char* name, bool& out) const {
    if (Has(name)) {
        const auto& v = fields_.at(name);
        if (!v.is_boolean()) {
            Fail(name, "true or false");
        }
        out = v.get<bool>();
    }
}

void FieldReader::operator()(const char* name, int& out) const {
    if (Has(name)) {
        const auto& v = fields_.at(name);
        // Tests how the number is stored, so 3 is accepted but 3.0 is refused.
        if (!v.is_number_integer()) {
            Fail(name, "a whole number");
        }
        out = v.get<int>();
    }
}

void FieldReader::operator()(const char* name, float& out) const {
    // Starts from the current value, so an absent field gets the same number back.
    double d = out;
    (*this)(name, d);
    out = static_cast<float>(d);
}

void FieldReader::operator()(const char* name, double& out) const {
    if (Has(name)) {
        const auto& v = fields_.at(name);
        if (!v.is_number()) {
            Fail(name, "a number");
        }
        out = v.get<double>();
    }
}

void FieldReader::operator()(const char* name, std::string& out) const {
    if (Has(name)) {
        const auto& v = fields_.at(name);
        if (!v.is_string()) {
            Fail(name, "a text");
        }
        out = v.get<std::string>();
    }
}

namespace {
// Elements beyond the array's length keep what the caller put in `out`. A failure may leave `out`
// half written, so callers pass a local array and copy it to the field only on success.
template <size_t N> bool Numbers(const nlohmann::json& v, std::array<float, N>& out, size_t minCount) {
    if (!v.is_array() || v.size() < minCount || v.size() > N) {
        return false;
    }
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) {
            return false;
        }
        out[i] = v[i].get<float>();
    }
    return true;
}
} // namespace

void FieldReader::operator()(const char* name, Vec2& out) const {
    if (Has(name)) {
        std::array<float, 2> a{out.x, out.y};
        if (!Numbers(fields_.at(name), a, 2)) {
            Fail(name, "[x, y]");
        }
        out = {a[0], a[1]};
    }
}

void FieldReader::operator()(const char* name, Vec3& out) const {
    if (Has(name)) {
        // Preset with the current value, so [5, 6] on a field holding (1, 2, 3) gives (5, 6, 3).
        std::array<float, 3> a{out.x, out.y, out.z};
        if (!Numbers(fields_.at(name), a, 2)) {
            Fail(name, "[x, y] or [x, y, z]");
        }
        out = {a[0], a[1], a[2]};
    }
}

void FieldReader::operator()(const char* name, Color& out) const {
    if (Has(name)) {
        // Alpha starts at 1, not at the field's current alpha: [1, 0, 0] is opaque red whatever
        // the default was.
        std::array<float, 4> a{out.r, out.g, out.b, 1.0f};
        if (!Numbers(fields_.at(name), a, 3)) {
            Fail(name, "[r, g, b] or [r, g, b, a] with values from 0 to 1");
        }
        out = {a[0], a[1], a[2], a[3]};
    }
}

void FieldReader::operator()(const char* name, Rect& out) const {
    if (Has(name)) {
        std::array<float, 4> a{};
        if (!Numbers(fields_.at(name), a, 4)) {
            Fail(name, "[x, y, width, height]");
        }
        out = {a[0], a[1], a[2], a[3]};
    }
}

// Null counts as no reference, like an absent key, and leaves the output as it was; an empty
// string is still returned as a path.
bool FieldReader::ReadPath(const char* name, std::string& path) const {
    if (!Has(name)) {
        return false;
    }
    const auto& v = fields_.at(name);
    if (v.is_null()) {
        return false;
    }
    if (!v.is_string()) {
        Fail(name, "an object path");
    }
    path = v.get<std::string>();
    return true;
}

void FieldReader::Ref(const char* name, WeakRef<GameObject>& out) const {
    // The explicit template argument selects the template overload; a plain Ref(name, out) would
    // call this function again without end.
    Ref<GameObject>(name, out);
}

} // namespace vz
