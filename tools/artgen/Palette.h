#pragma once

#include "Color.h"

// The one palette of the game: every picture takes its colours from here.
namespace artgen::pal {

// Outline and darks: a warm plum-brown instead of black.
inline constexpr Color Ink = Color::Hex(0x3b2a33);
inline constexpr Color InkSoft = Color::Hex(0x5a4450);

// Floors: muted pastels.
inline constexpr Color Cream = Color::Hex(0xf3e6cf);
inline constexpr Color Sand = Color::Hex(0xe6cfa8);
inline constexpr Color Peach = Color::Hex(0xf0c4a8);
inline constexpr Color Rose = Color::Hex(0xe8b4b8);
inline constexpr Color Mint = Color::Hex(0xbfdcc6);
inline constexpr Color Sky = Color::Hex(0xb9d3e6);
inline constexpr Color Lilac = Color::Hex(0xcdbfe0);
inline constexpr Color Wood = Color::Hex(0xc99a6e);
inline constexpr Color WoodDark = Color::Hex(0x8a5e45);

// Walls: darker faces, light tops.
inline constexpr Color WallFace = Color::Hex(0x7d6a86);
inline constexpr Color WallTop = Color::Hex(0xefe4f0);
inline constexpr Color Brick = Color::Hex(0xa86b5c);
inline constexpr Color Stone = Color::Hex(0x9c9aa6);

// Accents.
inline constexpr Color Gold = Color::Hex(0xf2c45a);
inline constexpr Color Coral = Color::Hex(0xe9776a);
inline constexpr Color Teal = Color::Hex(0x5fb0a8);
inline constexpr Color Leaf = Color::Hex(0x7fae6a);
inline constexpr Color LeafDark = Color::Hex(0x4f7d4f);
inline constexpr Color Berry = Color::Hex(0xb3536f);
inline constexpr Color Blue = Color::Hex(0x5f86c4);

// People.
inline constexpr Color Skin = Color::Hex(0xf8d9c0);
inline constexpr Color SkinTan = Color::Hex(0xdcae8c);
inline constexpr Color Blush = Color::Hex(0xf29a9a);

// UI: translucent navy panels with a light border.
inline constexpr Color Navy = Color::Hex(0x1d2540);
inline constexpr Color NavyDeep = Color::Hex(0x121729);
inline constexpr Color NavyLight = Color::Hex(0x34406a);
inline constexpr Color Frame = Color::Hex(0xe9dfc9);
inline constexpr Color Paper = Color::Hex(0xfbf5ea);
inline constexpr Color White = Color::Hex(0xffffff);
inline constexpr Color Black = Color::Hex(0x000000);

// Shadows: the ink colour, translucent.
inline constexpr Color Shadow = Color::Hex(0x2a1d28, 0.35f);

} // namespace artgen::pal
