#pragma once
// Problems the player has to know about before playing on (a database that had to be replaced, a data
// folder that cannot be written). Queued from anywhere; the persistent object's NoticeDialog (shell)
// shows them one at a time, in the player's language.
#include <optional>
#include <string>

namespace PlayerNotices {

enum class eKind {
    DatabaseRepaired,     // the working database was damaged, kept aside and replaced
    DataFolderUnwritable, // nothing can be saved; OK ends the game
    DatabaseMissing,      // the working database was gone while a play position was stored
    AlreadyRunning,       // another copy of the game plays on this data folder; OK ends this one
};

/// The notice's OK button ends the game.
bool EndsTheGame(eKind kind);

/// Queues a notice; each kind is shown once per process.
void Post(eKind kind);
/// The next notice waiting to be shown, if any.
std::optional<eKind> Waiting();
/// Takes the next waiting notice off the queue.
std::optional<eKind> Take();
/// The dialog's text in Japanese, or in Chinese when `chinese`.
std::string Text(eKind kind, bool chinese);
/// Forgets queued notices (a new process, for tests).
void Reset();

} // namespace PlayerNotices
