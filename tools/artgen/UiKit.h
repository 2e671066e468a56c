#pragma once

#include "Canvas.h"

#include <string>

namespace artgen::ui {

/// Border (px) of every 9-slice panel and button: corners and edges stay unscaled inside it.
inline constexpr int kPanelBorder = 32;
inline constexpr int kButtonBorder = 24;

enum class Tone { Navy, Paper, Accent };

/// A rounded translucent panel with a thin light border (navy) or a warm paper card (paper).
Image Panel(int w, int h, Tone tone = Tone::Navy, float radius = 22);
/// A button face; pressed buttons sit lower and darker.
Image Button(int w, int h, bool pressed, Tone tone = Tone::Accent);
/// A round icon button with a symbol drawn by `icon` into the centre square of side s.
Image IconButton(int size, const std::string& icon);
/// Draws a named symbol (check, cross, menu, log, save, load, play, stop, lock, close, back, next, star).
void Icon(Canvas& c, const std::string& name, float cx, float cy, float s, const Color& color);
/// A plain colour square (curtains and backdrops are stretched over the screen).
Image Solid(int size, const Color& color);

} // namespace artgen::ui
