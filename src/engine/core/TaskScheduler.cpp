/*
 * Drives coroutines from two passes: ResumeUpdate for time, frame and predicate waits, and
 * ResumeEndOfFrame for the rest. Start runs a task up to its first wait, where SuspendOn records
 * in the shared TaskState what it waits for and which coroutine to resume. Each entry owns the
 * root coroutine, and an empty root marks a finished entry. During a pass, new tasks go to
 * started_ and nothing is erased, so indices and references into entries_ stay valid; Collect
 * tidies up afterwards.
 */
#include "engine/core/TaskScheduler.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace vz {

namespace {
// Frame-rate steps are not exact in binary; a wait of 1.0 s must end on frame 60 at 60 fps.
constexpr double kTimeEpsilon = 1e-9;
} // namespace

// Rethrows the current exception to read its message. With failed set, the final awaiter does not
// continue the parent, so an exception in an awaited task ends the whole chain and the awaiting
// task cannot catch it.
void Task::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    const std::string name = state && !state->name.empty() ? state->name : "task";
    Log::Error("{} ended by an exception: {}", name, what);
    if (state) {
        state->failed = true;
    }
}

namespace detail {
void SuspendOn(Task::Handle h, WaitKind kind, double seconds, std::function<bool()> predicate) {
    TaskState* s = h.promise().state;
    if (s == nullptr) {
        return;
    }
    const Clock& clock = s->scheduler->GetClock();
    // The waiting coroutine may be deep inside nested awaits; Resume continues this one directly,
    // not the root.
    s->leaf = h;
    s->wait = kind;
    s->waitFrame = clock.FrameCount();
    s->predicate = std::move(predicate);
    if (kind == WaitKind::Seconds) {
        s->until = clock.Time() + seconds;
    } else if (kind == WaitKind::SecondsRealtime) {
        s->until = clock.UnscaledTime() + seconds;
    }
}
} // namespace detail

bool TaskHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->done && !s->failed && !s->cancelled;
}

void TaskHandle::Stop() const {
    if (auto s = state_.lock()) {
        // Only a mark: IsRunning turns false at once, while the coroutine frame is freed when the
        // scheduler next handles the entry.
        s->cancelled = true;
    }
}

TaskScheduler::~TaskScheduler() {
    StopAll();
}

TaskHandle TaskScheduler::Start(Task task, std::string name, std::weak_ptr<LifeToken> owner, bool hasOwner) {
    if (!task.Valid()) {
        return {};
    }
    Entry e;
    e.state = std::make_shared<TaskState>();
    e.state->name = std::move(name);
    e.state->scheduler = this;
    e.state->owner = std::move(owner);
    e.state->hasOwner = hasOwner;
    e.root = task.Release();
    // The promise needs its state before the first resume, because SuspendOn and the final awaiter
    // reach the scheduler's data through it.
    e.root.promise().state = e.state.get();
    e.state->leaf = e.root;
    TaskHandle handle{e.state};

    Resume(e);
    // A task that ended without waiting was already destroyed by Resume and is not stored. Its
    // state goes with the local entry, so the returned handle reports not running.
    if (e.root) {
        (resuming_ ? started_ : entries_).push_back(std::move(e));
    }
    return handle;
}

bool TaskScheduler::Ready(const TaskState& s, bool endOfFrame) const {
    if (endOfFrame) {
        // There is no frame check here, so a wait begun during a frame's update ends in that same
        // frame.
        return s.wait == WaitKind::EndOfFrame;
    }
    // A wait begun in frame 10 is over in frame 11 at the earliest, even for zero seconds or a
    // predicate that already holds.
    const bool laterFrame = clock_.FrameCount() > s.waitFrame;
    switch (s.wait) {
    case WaitKind::Seconds:
        return laterFrame && clock_.Time() + kTimeEpsilon >= s.until;
    case WaitKind::SecondsRealtime:
        return laterFrame && clock_.UnscaledTime() + kTimeEpsilon >= s.until;
    case WaitKind::NextFrame:
        return laterFrame;
    case WaitKind::Until:
        return laterFrame && s.predicate && s.predicate();
    case WaitKind::EndOfFrame:
    case WaitKind::None:
        return false;
    }
    return false;
}

void TaskScheduler::Resume(Entry& e) {
    TaskState& s = *e.state;
    // Checked on the first resume too: a task started for a dead owner never runs its body.
    if (s.hasOwner && !IsAlive(s.owner)) {
        s.cancelled = true;
    }
    if (!s.cancelled) {
        // Cleared before resuming, since the coroutine may set a new wait before control returns
        // here.
        s.wait = WaitKind::None;
        s.running = true;
        s.leaf.resume();
        s.running = false;
    }
    if (s.done || s.failed || s.cancelled) {
        Destroy(e);
    }
}

void TaskScheduler::Destroy(Entry& e) {
    if (e.root) {
        // Destroying the root frees the awaited tasks too: they live in its frame.
        e.root.destroy();
        e.root = {};
    }
    // Set for stopped tasks as well, so done means that the coroutine is gone, not that it reached
    // its end.
    e.state->done = true;
}

void TaskScheduler::ResumeUpdate() {
    resuming_ = true;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        // An earlier task in this pass may have stopped this one, leaving an empty entry behind.
        if (!e.root) {
            continue;
        }
        TaskState& s = *e.state;
        // Checked before Ready, so a predicate is not called once its owner has died.
        if (s.cancelled || (s.hasOwner && !IsAlive(s.owner))) {
            Destroy(e);
            continue;
        }
        if (Ready(s, false)) {
            Resume(e);
        }
    }
    resuming_ = false;
    Collect();
}

void TaskScheduler::ResumeEndOfFrame() {
    resuming_ = true;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.root && Ready(*e.state, true)) {
            Resume(e);
        }
    }
    resuming_ = false;
    Collect();
}

void TaskScheduler::Collect() {
    std::erase_if(entries_, [](const Entry& e) { return !e.root; });
    for (auto& e : started_) {
        if (e.root) {
            entries_.push_back(std::move(e));
        }
    }
    started_.clear();
}

void TaskScheduler::StopOwnedBy(const std::weak_ptr<LifeToken>& owner) {
    auto target = owner.lock();
    for (auto* list : {&entries_, &started_}) {
        for (auto& e : *list) {
            // The hasOwner test matters when the given owner has expired: lock() is then null, as
            // it is for tasks without an owner, and those must not be stopped.
            if (e.root && e.state->hasOwner && e.state->owner.lock() == target) {
                if (e.state->running) {
                    e.state->cancelled = true; // it is on the stack: stop at its next wait
                } else {
                    Destroy(e);
                }
            }
        }
    }
    // Inside a pass the erasing is left to the Collect at its end.
    if (!resuming_) {
        Collect();
    }
}

void TaskScheduler::StopAll() {
    for (auto* list : {&entries_, &started_}) {
        for (auto& e : *list) {
            if (e.root) {
                if (e.state->running) {
                    // Destroying a coroutine that is still executing is undefined behaviour, so a
                    // running task is only marked and Resume destroys it once it suspends.
                    e.state->cancelled = true;
                } else {
                    Destroy(e);
                }
            }
        }
    }
    if (!resuming_) {
        Collect();
    }
}

size_t TaskScheduler::Count() const {
    size_t n = 0;
    for (const auto* list : {&entries_, &started_}) {
        for (const auto& e : *list) {
            // Tasks marked cancelled are left out even while their frames still wait to be
            // destroyed.
            n += e.root && !e.state->cancelled ? 1 : 0;
        }
    }
    return n;
}

} // namespace vz
