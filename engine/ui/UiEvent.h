#pragma once
// A list of listeners that a widget calls when something happens (a click, a new value).
// Listeners may add listeners or clear the list while it is being called.

#include <cstddef>
#include <deque>
#include <functional>
#include <utility>

namespace rr::ui {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener; it is called after the ones added before it.
    void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    /// Removes every listener (deferred until the current call ends, if one is running).
    void removeAllListeners() {
        if (calling_ > 0)
            clearPending_ = true;
        else
            listeners_.clear();
    }
    std::size_t listenerCount() const { return listeners_.size(); }

    /// Calls the listeners present when the call starts, in order.
    void invoke(Args... args) {
        const std::size_t n = listeners_.size();
        ++calling_;
        // A deque keeps earlier elements in place when listeners are added during the call.
        for (std::size_t i = 0; i < n && !clearPending_; ++i)
            if (listeners_[i]) listeners_[i](args...);
        if (--calling_ == 0 && clearPending_) {
            clearPending_ = false;
            listeners_.clear();
        }
    }

private:
    std::deque<Listener> listeners_;
    int calling_ = 0;
    bool clearPending_ = false;
};

} // namespace rr::ui
