#pragma once
// Problems the player has to know about before playing on (a database that had to be replaced, a data
// folder that cannot be written): queued from anywhere, shown one at a time in a dialog with one OK button
// by the persistent object's component, in the player's language.
#include "engine/scene/Component.h"

#include <string>

class PlayerNotice : public vz::Component {
public:
    enum class eKind {
        DatabaseRepaired,     // the working database was damaged, kept aside and replaced
        DataFolderUnwritable, // nothing can be saved; OK ends the game
    };

    inline static const char* PREFAB = "Prefabs/UI/NoticeDialog";

    /// Queues a notice; the same kind is shown once per process.
    static void Post(eKind kind);
    /// The dialog's text in Japanese, or in Chinese when `chinese`.
    static std::string Text(eKind kind, bool chinese);
    /// The notice on screen, or the next one waiting; empty when there is none.
    static std::string Showing();

    /// Shows the next queued notice once the previous one is closed.
    void Update() override;

    static void Register();
    /// Forgets queued and shown notices (a new process, for tests).
    static void ResetProcessState();
};
