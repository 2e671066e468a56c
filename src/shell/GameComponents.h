#pragma once
// Registers the component types of the engine and of every game module up to the main scene; the
// modules above it (the title and its neighbours) register theirs from the program's start-up.
void RegisterGameComponents();
