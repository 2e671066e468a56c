#pragma once
// The settings module's part of the game: its component types, its state-dump sections, the display
// configuration's loading at boot and the full-screen key.
void RegisterSettingsComponents();

/// Writes the configuration in force (the application is quitting).
void SaveDisplayConfigOnQuit();
