#pragma once
// Delayed calls: run a function once after some seconds of game time, unless its owner died.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Lifetime.h"

namespace vz {

class Invoker {
public:
    explicit Invoker(const Clock& clock) : clock_(clock) {}

    void Invoke(std::weak_ptr<LifeToken> owner, double seconds, std::function<void()> fn);
    /// Cancels every pending call of this owner.
    void Cancel(const std::weak_ptr<LifeToken>& owner);
    bool IsInvoking(const std::weak_ptr<LifeToken>& owner) const;

    /// Runs the calls that are due (never in the frame they were made in).
    void RunDue();
    size_t Count() const { return calls_.size() + added_.size(); }

private:
    struct Call {
        std::weak_ptr<LifeToken> owner;
        double due;
        uint64_t frame;
        std::function<void()> fn;
        bool dead = false;
    };
    const Clock& clock_;
    std::vector<Call> calls_;
    std::vector<Call> added_;
    bool running_ = false;
};

} // namespace vz
