#include "engine/render/FontWarmUp.h"

namespace vz {

// The page's fonts are files of its own; there is no configuration to read.
void StartFontWarmUp() {}

bool FontConfigurationReady() {
    return true;
}

} // namespace vz
