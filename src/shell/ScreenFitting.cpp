/*
 * Passes both calls straight to NonDestoryManager, so callers need not include its header.
 */
#include "shell/ScreenFitting.h"

#include "shell/NonDestoryManager.h"

namespace ScreenFitting {

void AdjustmentSize() {
    NonDestoryManager::AdjustmentSize();
}

void FitFontSizeToScreenSize() {
    NonDestoryManager::FitFontSizeToScreenSize();
}

} // namespace ScreenFitting
