#include "shell/ScreenFitting.h"

namespace ScreenFitting {

void AdjustmentSize() {}

void FitFontSizeToScreenSize() {}

} // namespace ScreenFitting
