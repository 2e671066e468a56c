/*
 * Leaves the ID check to IdentityRules and logs its error text; callers learn only true or false.
 */
#include "playtime/UnitUtils.h"

#include "engine/core/Log.h"
#include "playtime/IdentityRules.h"

namespace UnitUtils {

bool checkIdentify(const std::string& idNumber) {
    std::string error;
    if (IdentityRules::IsValidIdNumber(idNumber, &error)) {
        return true;
    }
    vz::Log::Info("checkIdentify: invalid ID number ({})", error);
    return false;
}

} // namespace UnitUtils
