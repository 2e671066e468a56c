/*
 * Keeps timed callbacks running: Start files a tween, Advance moves the live ones forward by the
 * frame's time and reports their progress, and the kill methods only mark entries dead. Marked
 * entries leave the lists at the end of Advance, so a callback can start or kill tweens without
 * disturbing the loop. TweenSequence packs a chain of steps into one TweenSpec, which then runs
 * like any other tween.
 */
#include "engine/core/TweenManager.h"

#include <algorithm>

namespace vz {

TweenHandle TweenManager::Start(TweenSpec settings) {
    // Key 0 means no key, so unkeyed tweens never replace each other. The kill comes before the
    // new entry is added, or the new tween would be marked dead too.
    if (settings.key != 0) {
        KillKey(settings.key);
    }
    // The stored frame makes Advance skip the tween until the next frame. While Advance runs, the
    // entry goes to added_, because growing tweens_ could invalidate the reference its loop holds.
    Running r{nextId_++, std::move(settings), 0, clock_.FrameCount(), false};
    TweenHandle h{r.id};
    (advancing_ ? added_ : tweens_).push_back(std::move(r));
    return h;
}

TweenHandle TweenManager::Value(double from, double to, double duration, std::function<void(double)> onUpdate,
                                std::function<void()> onComplete, bool realtime) {
    TweenSpec settings;
    settings.duration = duration;
    settings.realtime = realtime;
    settings.onComplete = std::move(onComplete);
    settings.onUpdate = [from, to, f = std::move(onUpdate)](double t) {
        if (f) {
            f(from + (to - from) * t);
        }
    };
    return Start(std::move(settings));
}

bool TweenManager::IsRunning(TweenHandle h) const {
    for (const auto* list : {&tweens_, &added_}) {
        for (const auto& r : *list) {
            if (r.id == h.Id() && !r.dead) {
                return true;
            }
        }
    }
    return false;
}

void TweenManager::Kill(TweenHandle h) {
    for (auto* list : {&tweens_, &added_}) {
        for (auto& r : *list) {
            if (r.id == h.Id()) {
                r.dead = true;
            }
        }
    }
}

void TweenManager::KillKey(uintptr_t key) {
    for (auto* list : {&tweens_, &added_}) {
        for (auto& r : *list) {
            if (r.settings.key == key) {
                r.dead = true;
            }
        }
    }
}

void TweenManager::KillAll() {
    for (auto* list : {&tweens_, &added_}) {
        for (auto& r : *list) {
            r.dead = true;
        }
    }
}

void TweenManager::Advance() {
    advancing_ = true;
    const uint64_t frame = clock_.FrameCount();
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Running& r = tweens_[i];
        if (r.dead || r.startFrame == frame) {
            continue;
        }
        if (r.settings.hasOwner && !IsAlive(r.settings.owner)) {
            r.dead = true;
            continue;
        }
        r.elapsed += r.settings.realtime ? clock_.UnscaledDeltaTime() : clock_.DeltaTime();
        // A zero or negative duration finishes on its first advance, without a division by zero.
        // Otherwise 0.5 s elapsed of 2 s gives 0.25, and an overshoot is capped at exactly 1.
        const double t = r.settings.duration <= 0 ? 1.0 : std::min(1.0, r.elapsed / r.settings.duration);
        // Callbacks may start or kill tweens; copy what we need first.
        auto update = r.settings.onUpdate;
        if (update) {
            update(t);
        }
        // The update may have killed this very tween, and then no completion follows. Marking it
        // dead first lets the completion see it as no longer running.
        if (t >= 1.0 && !tweens_[i].dead) {
            tweens_[i].dead = true;
            auto complete = std::move(tweens_[i].settings.onComplete);
            if (complete) {
                complete();
            }
        }
    }
    advancing_ = false;
    // Removal waits for the end of the loop, since erasing shifts the elements under its index.
    std::erase_if(tweens_, [](const Running& r) { return r.dead; });
    for (auto& r : added_) {
        if (!r.dead) {
            tweens_.push_back(std::move(r));
        }
    }
    added_.clear();
}

TweenSequence& TweenSequence::Append(double duration, std::function<void(double)> onUpdate) {
    steps_.push_back({duration, std::move(onUpdate), {}});
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(double duration) {
    steps_.push_back({duration, {}, {}});
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> fn) {
    steps_.push_back({0, {}, std::move(fn)});
    return *this;
}

TweenSequence& TweenSequence::OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
}

double TweenSequence::Duration() const {
    double total = 0;
    for (const auto& s : steps_) {
        total += s.duration;
    }
    return total;
}

TweenSpec TweenSequence::Build() && {
    struct Play {
        std::vector<Step> steps;
        size_t next = 0; // first step not yet finished
        double total = 0;
    };
    // Advance calls a copy of onUpdate each frame, so the play position sits behind a shared
    // pointer; kept in the lambda itself, it would be lost with the copy.
    auto play = std::make_shared<Play>();
    play->total = Duration();
    play->steps = std::move(steps_);
    TweenSpec settings;
    settings.duration = play->total;
    settings.onComplete = std::move(onComplete_);
    settings.onUpdate = [play](double t) {
        const double now = t * play->total;
        double start = 0;
        for (size_t i = 0; i < play->steps.size(); ++i) {
            Step& s = play->steps[i];
            const double end = start + s.duration;
            if (i >= play->next) {
                // One call can finish several steps in order. With steps of 1 s, a callback and 1
                // s, t = 0.5 gives now = 1: the first step ends, the callback fires and the last
                // step shows 0. The margin absorbs rounding.
                if (now + 1e-9 >= end || t >= 1.0) {
                    // The step is over: show its end and fire its callback once.
                    if (s.update) {
                        s.update(1.0);
                    }
                    if (s.callback) {
                        s.callback();
                    }
                    play->next = i + 1;
                } else {
                    // A step that gets here ends after now, so once now has reached its start the
                    // duration is above zero and can divide.
                    if (s.update && now >= start) {
                        s.update((now - start) / s.duration);
                    }
                    break;
                }
            }
            start = end;
        }
    };
    return settings;
}

} // namespace vz
