#pragma once
// Makes the title's component types known to scene and prefab files.

/// Registers CreditPanel.
void RegisterTitleComponents();
