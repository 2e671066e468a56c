#pragma once
// Makes the title's component types known to scene and prefab files.

/// Registers StartManager, the side-story entries, the title's buttons, lists and panels and the
/// "title" section of the state dump (the credits panel it shows is the dialogue's).
void RegisterTitleComponents();
