#pragma once
// The kit's input checks, logging what was wrong.
#include <string>

namespace UnitUtils {

/// The ID number check; an invalid number is logged (without the number).
bool checkIdentify(const std::string& idNumber);

} // namespace UnitUtils
