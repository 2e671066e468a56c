#pragma once
// Fixed texts that the design gave in one form for both languages. Each reads naturally in the chosen
// language (SaveDataOnDLC.Language); the Chinese form is the designed one.
namespace LanguageTexts {

/// The caption of an unused save slot.
const char* EmptySlot();
/// The display settings' first option: the largest size that fits.
const char* AutoFit();
/// The heading of the epilogue's title card.
const char* EpilogueHeading();

} // namespace LanguageTexts
