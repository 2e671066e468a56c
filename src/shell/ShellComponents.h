#pragma once
// Makes the main scene's controller known to scene files and adds the "ui" state-dump section.

/// Registers UtilManager with its scene fields, the map's touch relay and the stand-in title.
void RegisterShellComponents();
