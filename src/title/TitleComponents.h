#pragma once
// Makes the title's component types known to scene and prefab files.

/// Registers the title's own component types.
void RegisterTitleComponents();
