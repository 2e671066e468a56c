#pragma once
// Linear tweens over scaled or real time, with per-update and completion callbacks. A tween started
// under a key replaces the running tween of that key (whose completion then never comes).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Lifetime.h"

namespace vz {

struct TweenSpec {
    double duration = 0;
    /// Called every frame with the progress from 0 to 1 (the last call has exactly 1).
    std::function<void(double)> onUpdate;
    std::function<void()> onComplete;
    /// Tweens of the same non-zero key replace each other (one position tween per object).
    uintptr_t key = 0;
    bool realtime = false;
    /// The tween stops silently when this owner dies.
    std::weak_ptr<LifeToken> owner;
    bool hasOwner = false;
};

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : id_(id) {}
    uint64_t Id() const { return id_; }
    bool operator==(const TweenHandle&) const = default;

private:
    uint64_t id_ = 0;
};

class TweenManager {
public:
    explicit TweenManager(const Clock& clock) : clock_(clock) {}

    TweenHandle Start(TweenSpec settings);
    /// A value tween from `from` to `to`.
    TweenHandle Value(double from, double to, double duration, std::function<void(double)> onUpdate,
                      std::function<void()> onComplete = {}, bool realtime = false);

    bool IsRunning(TweenHandle h) const;
    /// Stops a tween without calling its completion.
    void Kill(TweenHandle h);
    void KillKey(uintptr_t key);
    void KillAll();

    /// Advances every tween by this frame's time; tweens started in this frame wait for the next.
    void Advance();
    size_t Count() const { return tweens_.size(); }

private:
    struct Running {
        uint64_t id;
        TweenSpec settings;
        double elapsed = 0;
        uint64_t startFrame = 0;
        bool dead = false;
    };
    const Clock& clock_;
    std::vector<Running> tweens_;
    std::vector<Running> added_;
    uint64_t nextId_ = 1;
    bool advancing_ = false;
};

/// A chain of timed steps played as one tween: fades, pauses and callbacks one after another.
class TweenSequence {
public:
    /// A step of `duration` seconds whose progress goes to `onUpdate` (0 to 1).
    TweenSequence& Append(double duration, std::function<void(double)> onUpdate);
    TweenSequence& AppendInterval(double duration);
    TweenSequence& AppendCallback(std::function<void()> fn);
    TweenSequence& OnComplete(std::function<void()> fn);

    double Duration() const;
    /// Turns the chain into a tween for TweenManager::Start.
    TweenSpec Build() &&;

private:
    struct Step {
        double duration = 0;
        std::function<void(double)> update;
        std::function<void()> callback;
    };
    std::vector<Step> steps_;
    std::function<void()> onComplete_;
};

} // namespace vz
