/*
 * Picks the font face from the live language record on each call, so a changed language takes
 * effect at the next request. The Chinese face is one shared string that a caller may replace.
 */
#include "state/LanguageFont.h"

#include "engine/render/FontLibrary.h"
#include "state/DataManager.h"

namespace LanguageFont {

namespace {
// Held as a function-local static, so the default face is looked up at first use and not during
// static initialisation.
std::string& Chinese() {
    static std::string face = vz::Fonts::FaceFor(vz::Fonts::TextLanguage::SimplifiedChinese);
    return face;
}
} // namespace

bool IsChinese() {
    return DataManager::LoadDataOnDLC.Language == "CH";
}

std::string ForCurrentLanguage() {
    return IsChinese() ? ChineseFace() : vz::Fonts::FaceFor(vz::Fonts::TextLanguage::Japanese);
}

const std::string& ChineseFace() {
    return Chinese();
}

void SetChineseFace(std::string family) {
    Chinese() =
        family.empty() ? vz::Fonts::FaceFor(vz::Fonts::TextLanguage::SimplifiedChinese) : std::move(family);
}

} // namespace LanguageFont
