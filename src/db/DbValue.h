#pragma once
// One value of a result column or a statement parameter, by SQLite storage class.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

using DbBlob = std::vector<std::uint8_t>;
/// monostate is SQL NULL.
using DbValue = std::variant<std::monostate, int, double, std::string, DbBlob>;
/// Statement parameters, bound in the order of the "?" placeholders.
using DbParams = std::vector<DbValue>;
