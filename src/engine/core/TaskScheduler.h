#pragma once
// Runs tasks: starts them, resumes them when their waits are over, and drops those whose owner died.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Task.h"

namespace vz {

/// A weak handle to a started task; it says whether the task still runs and can stop it.
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::weak_ptr<TaskState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    void Stop() const;

private:
    std::weak_ptr<TaskState> state_;
};

class TaskScheduler {
public:
    explicit TaskScheduler(const Clock& clock) : clock_(clock) {}
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    /// Starts `task` now; it runs until its first wait. With an owner, it stops when the owner dies.
    TaskHandle Start(Task task, std::string name = {}, std::weak_ptr<LifeToken> owner = {},
                     bool hasOwner = false);

    /// Resumes the tasks whose update-phase waits are over (seconds, next frame, predicates).
    void ResumeUpdate();
    /// Resumes the tasks waiting for the end of the frame.
    void ResumeEndOfFrame();

    /// Stops every task of this owner.
    void StopOwnedBy(const std::weak_ptr<LifeToken>& owner);
    void StopAll();

    size_t Count() const;
    const Clock& GetClock() const { return clock_; }

private:
    struct Entry {
        std::shared_ptr<TaskState> state;
        Task::Handle root;
    };
    bool Ready(const TaskState& s, bool endOfFrame) const;
    void Resume(Entry& e);
    static void Destroy(Entry& e);
    void Collect();

    const Clock& clock_;
    std::vector<Entry> entries_;
    std::vector<Entry> started_; // started while the scheduler was resuming
    bool resuming_ = false;
};

} // namespace vz
