#pragma once
// Makes the event engine's component type available to scene files and adds it to the state dump.

/// Registers "EventManager" with its fields, and the "event" state-dump section.
void RegisterEventComponents();
