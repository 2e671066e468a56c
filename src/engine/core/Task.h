#pragma once
// Cooperative tasks as C++20 coroutines. A task runs at once up to its first wait, is resumed by the
// TaskScheduler when that wait is over, and may await another task (which then runs to its end first).
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Lifetime.h"

namespace vz {

class TaskScheduler;

enum class WaitKind { None, Seconds, SecondsRealtime, NextFrame, EndOfFrame, Until };

/// What one running task (with all the tasks it awaits) is waiting for.
struct TaskState {
    std::string name;
    TaskScheduler* scheduler = nullptr;
    std::weak_ptr<LifeToken> owner;
    bool hasOwner = false;

    WaitKind wait = WaitKind::None;
    double until = 0;
    uint64_t waitFrame = 0;
    std::function<bool()> predicate;

    std::coroutine_handle<> leaf; // the innermost coroutine, the one to resume
    bool done = false;
    bool failed = false;
    bool cancelled = false;
    bool running = false;
};

class [[nodiscard]] Task {
public:
    struct promise_type {
        TaskState* state = nullptr;
        std::coroutine_handle<> parent;
        // Set while the awaiting task runs this one from its await_suspend: finishing then returns
        // there instead of transferring to the parent, so chains of instant tasks keep a flat stack
        // even where the compiler does not turn the transfer into a tail call.
        bool runningInline = false;

        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }

        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.state == nullptr || p.runningInline) {
                    return std::noop_coroutine();
                }
                if (p.parent && !p.state->failed) {
                    p.state->leaf = p.parent;
                    return p.parent;
                }
                if (!p.parent) {
                    p.state->done = true;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    /// Hands the coroutine over to its new owner (the scheduler).
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a task from another task: the awaited one starts at once, the awaiter resumes when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    bool await_suspend(Handle parent) noexcept {
        auto& child = handle_.promise();
        child.state = parent.promise().state;
        child.parent = parent;
        child.state->leaf = handle_;
        child.runningInline = true;
        handle_.resume();
        child.runningInline = false;
        if (handle_.done() && !child.state->failed) {
            child.state->leaf = parent;
            return false; // finished without waiting: the awaiter goes on at once
        }
        return true; // it waits (or failed): the scheduler takes over from here
    }
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

namespace detail {
void SuspendOn(Task::Handle h, WaitKind kind, double seconds, std::function<bool()> predicate = {});
}

/// Waits the given number of seconds of scaled game time.
struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const { detail::SuspendOn(h, WaitKind::Seconds, seconds); }
    void await_resume() const noexcept {}
};

/// Waits the given number of seconds of real time (not affected by the time scale).
struct WaitForSecondsRealtime {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const { detail::SuspendOn(h, WaitKind::SecondsRealtime, seconds); }
    void await_resume() const noexcept {}
};

/// Resumes in the task phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const { detail::SuspendOn(h, WaitKind::NextFrame, 0); }
    void await_resume() const noexcept {}
};

/// Resumes after this frame has been rendered.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const { detail::SuspendOn(h, WaitKind::EndOfFrame, 0); }
    void await_resume() const noexcept {}
};

/// Resumes in the first later frame in which the predicate holds. Keep it in a named variable: GCC 12
/// destroys the members of a brace-initialised temporary awaiter twice, which frees captures twice.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(Task::Handle h) const { detail::SuspendOn(h, WaitKind::Until, 0, predicate); }
    void await_resume() const noexcept {}
};

} // namespace vz
