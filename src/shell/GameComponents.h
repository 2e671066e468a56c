#pragma once
// Registers every component type the game's scenes and prefabs use: the engine's and the game's.
void RegisterGameComponents();
