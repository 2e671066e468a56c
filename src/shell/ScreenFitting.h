#pragma once
// The screen measurement and font fitting the main scene asks for at start (the screen fitter's).
namespace ScreenFitting {

/// Measures the screen (the screen ratio of the play state).
void AdjustmentSize();
/// Fits the text sizes of the active texts of the current scene.
void FitFontSizeToScreenSize();

} // namespace ScreenFitting
