/*
 * Holds delayed calls and runs each at most once, when RunDue finds it due by scaled time and its
 * owner alive. Cancel only marks calls dead; RunDue erases them after its loop. Calls made while
 * it runs go to added_, so calls_ cannot reallocate under the loop, and they join calls_ at the
 * end.
 */
#include "engine/core/Invoker.h"

#include <algorithm>

namespace vz {

void Invoker::Invoke(std::weak_ptr<LifeToken> owner, double seconds, std::function<void()> fn) {
    Call c{std::move(owner), clock_.Time() + seconds, clock_.FrameCount(), std::move(fn)};
    (running_ ? added_ : calls_).push_back(std::move(c));
}

void Invoker::Cancel(const std::weak_ptr<LifeToken>& owner) {
    auto target = owner.lock();
    for (auto* list : {&calls_, &added_}) {
        for (auto& c : *list) {
            if (c.owner.lock() == target) {
                c.dead = true;
            }
        }
    }
}

bool Invoker::IsInvoking(const std::weak_ptr<LifeToken>& owner) const {
    auto target = owner.lock();
    for (const auto* list : {&calls_, &added_}) {
        for (const auto& c : *list) {
            if (!c.dead && c.owner.lock() == target) {
                return true;
            }
        }
    }
    return false;
}

void Invoker::RunDue() {
    running_ = true;
    for (size_t i = 0; i < calls_.size(); ++i) {
        Call& c = calls_[i];
        if (c.dead) {
            continue;
        }
        if (!IsAlive(c.owner)) {
            c.dead = true;
            continue;
        }
        // A call made in frame 10 waits for frame 11 even with a delay of zero. It is marked dead
        // before fn() runs, so IsInvoking no longer counts it inside its own callback.
        if (clock_.FrameCount() > c.frame && clock_.Time() + 1e-9 >= c.due) {
            c.dead = true;
            auto fn = std::move(c.fn);
            fn();
        }
    }
    running_ = false;
    std::erase_if(calls_, [](const Call& c) { return c.dead; });
    for (auto& c : added_) {
        if (!c.dead) {
            calls_.push_back(std::move(c));
        }
    }
    added_.clear();
}

} // namespace vz
