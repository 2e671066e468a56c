#pragma once
// Liveness tokens: anything that can die (objects, components) owns one, and weak handles, tasks,
// tweens and delayed calls look at it before they touch their owner.
#include <memory>

namespace vz {

struct LifeToken {
    bool alive = true;
};

/// Base of everything with a lifetime that others may outlive.
class Lifetime {
public:
    Lifetime() : life_(std::make_shared<LifeToken>()) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() { life_->alive = false; }

    bool IsAlive() const { return life_->alive; }
    std::weak_ptr<LifeToken> Life() const { return life_; }

protected:
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<LifeToken> life_;
};

/// True when the token is still held and marked alive.
inline bool IsAlive(const std::weak_ptr<LifeToken>& life) {
    auto l = life.lock();
    return l && l->alive;
}

/// A pointer that turns null once its target dies (object destroyed, component removed).
template <typename T> class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* target) : ptr_(target), life_(target ? target->Life() : std::weak_ptr<LifeToken>{}) {}

    T* Get() const { return IsAlive(life_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const WeakRef& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<LifeToken> life_;
};

} // namespace vz
