#pragma once
// A combinable list of callbacks: parties add and remove their own, some callers replace them all.
#include <functional>
#include <utility>
#include <vector>

template <typename... Args> class CallbackList {
public:
    using Fn = std::function<void(Args...)>;

    /// Adds a callback; the id removes it again.
    int Add(Fn fn) {
        entries_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void Remove(int id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    /// Replaces every callback by this one (or by none when empty).
    void Set(Fn fn) {
        entries_.clear();
        if (fn) {
            Add(std::move(fn));
        }
    }
    void Clear() { entries_.clear(); }
    explicit operator bool() const { return !entries_.empty(); }

    /// Calls each callback; a callback may change the list, the calls go to the list as it was.
    void operator()(Args... args) const {
        const auto snapshot = entries_;
        for (const auto& e : snapshot) {
            e.fn(args...);
        }
    }

private:
    struct Entry {
        int id;
        Fn fn;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
};
