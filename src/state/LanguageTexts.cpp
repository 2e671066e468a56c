/*
 * Returns fixed captions as string literals, choosing Chinese or Japanese anew at each call
 * through LanguageFont::IsChinese.
 */
#include "state/LanguageTexts.h"

#include "state/LanguageFont.h"

namespace LanguageTexts {

const char* EmptySlot() {
    return LanguageFont::IsChinese() ? "无内容" : "データなし";
}

const char* AutoFit() {
    return LanguageFont::IsChinese() ? "自动适应" : "自動調整";
}

const char* EpilogueHeading() {
    return LanguageFont::IsChinese() ? "后记" : "後日談";
}

} // namespace LanguageTexts
