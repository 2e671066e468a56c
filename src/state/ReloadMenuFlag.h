#pragma once
// Set when the main scene returns to the title, so the title opens on its menu (read by the title).
inline bool isReloadMenu = false;
