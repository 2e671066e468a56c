#pragma once
// The screen measurement and font fitting the main scene asks for at start. The screen fitter of the
// persistent object takes these over; until it exists they leave the layout as the scene made it.
namespace ScreenFitting {

/// Measures the screen (the screen ratio of the play state).
void AdjustmentSize();
/// Fits the text sizes of the active texts of the current scene.
void FitFontSizeToScreenSize();

} // namespace ScreenFitting
