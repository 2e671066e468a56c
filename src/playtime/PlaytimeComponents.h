#pragma once
// Registers the kit's component types and its state-dump section.
void RegisterPlaytimeComponents();
