/*
 * Looks values up by a linear search over name and value pairs, and reads them as strict types.
 * The typed getters go through operator[], so an absent column behaves like a null one, and any
 * mismatch ends in ConversionFailure.
 */
#include "db/DataRow.h"

#include "db/SqliteException.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

namespace {

// The cases follow the order of the alternatives in DbValue and must change with it.
const char* StorageClassName(const DbValue& v) {
    switch (v.index()) {
    case 0:
        return "null";
    case 1:
        return "an integer";
    case 2:
        return "a float";
    case 3:
        return "a text";
    default:
        return "a blob";
    }
}

} // namespace

const DbValue& DataRow::operator[](const std::string& column) const {
    // One shared null serves all misses, so the returned reference stays valid after the call.
    static const DbValue null;
    for (const auto& [name, value] : values_) {
        if (name == column) {
            return value;
        }
    }
    return null;
}

void DataRow::Set(const std::string& column, DbValue value) {
    for (auto& [name, existing] : values_) {
        if (name == column) {
            existing = std::move(value);
            return;
        }
    }
    values_.emplace_back(column, std::move(value));
}

bool DataRow::Has(const std::string& column) const {
    for (const auto& entry : values_) {
        if (entry.first == column) {
            return true;
        }
    }
    return false;
}

// Nothing is converted: a float 3.0, a text "3", a null or an absent column all throw.
int DataRow::GetInt(const std::string& column) const {
    const DbValue& v = (*this)[column];
    if (const int* i = std::get_if<int>(&v)) {
        return *i;
    }
    ConversionFailure(column, "an integer");
}

std::string DataRow::GetString(const std::string& column) const {
    const DbValue& v = (*this)[column];
    if (const std::string* s = std::get_if<std::string>(&v)) {
        return *s;
    }
    if (std::holds_alternative<std::monostate>(v)) {
        return {};
    }
    ConversionFailure(column, "a text");
}

// Logs, then throws the same text; as it never returns, the getters can end with this call.
void DataRow::ConversionFailure(const std::string& column, const char* expected) const {
    std::string message = fmt::format("column \"{}\" holds {}, expected {}", column,
                                      StorageClassName((*this)[column]), expected);
    std::string where = source_ ? *source_ : std::string("(no source)");
    vz::Log::Error("{}: {}", where, message);
    throw DataConversionException(where + ": " + message);
}
