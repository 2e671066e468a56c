#pragma once
// The play position that belongs to the working tables. The tables live in the database and the play
// position in the preference file, two files that no single write covers; so every transaction that
// changes the tables also stores the position they belong to, with a stamp one higher than the last,
// and the preference file carries the stamp of the position it holds. A kill between the commit and
// the preference write leaves the database one stamp ahead, and the next start resumes from it.
#include "state/SaveData.h"

#include <optional>
#include <string>

class SqliteDatabase;

namespace CommittedPosition {

/// Preference key of the stamp of the stored play position.
inline const std::string STAMP_KEY = "SaveDataStamp";

/// Inside the open transaction `tx`: records `position` as the one the working tables hold now.
/// Returns its stamp, for Adopt once the transaction has committed.
int Record(SqliteDatabase& tx, const SaveData& position);
/// After the commit: `position` becomes the live play position and the records are written at once.
void Adopt(int stamp, const SaveData& position);

struct Stored {
    int stamp = 0;
    SaveData position;
};
/// The position last committed with the working tables; nullopt when none was (an older database).
std::optional<Stored> Read();
/// Start-up: when the database holds a newer position than the preference file (the game was stopped
/// between the two writes), it becomes the live play position. Returns true when it did.
bool Reconcile();

} // namespace CommittedPosition
