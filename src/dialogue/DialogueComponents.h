#pragma once
// Makes the dialogue's component types known to scene files and adds the "talk" state-dump section.

/// Registers TalkManager, the credits panel and the talk demo's director with their scene fields.
void RegisterDialogueComponents();
