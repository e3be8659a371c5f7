/*
 * Ties event handlers to the lifetime of one listener by storing, for each handler added, a small
 * function that removes it again.
 */
#pragma once
// The handlers one listener added; all removed by Clear or on destruction.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

class FeedbackSubscriptions {
public:
    FeedbackSubscriptions() = default;
    // A copy would hold the same tokens and remove the original's handlers when it was destroyed.
    FeedbackSubscriptions(const FeedbackSubscriptions&) = delete;
    FeedbackSubscriptions& operator=(const FeedbackSubscriptions&) = delete;
    ~FeedbackSubscriptions() { Clear(); }

    template <class... A, class F>
    void On(engine::Event<A...>& event, F&& fn) {
        const engine::EventToken token =
            event.Add(typename engine::Event<A...>::Function(std::forward<F>(fn)));
        // The event is captured by reference, so it must outlive this object or the next Clear;
        // static events do.
        removers_.push_back([&event, token] { event.Remove(token); });
    }
    void Clear() {
        for (auto& r : removers_)
            r();
        // Emptied so that a later Clear, such as the destructor's, removes nothing twice.
        removers_.clear();
    }
    size_t Size() const { return removers_.size(); }

private:
    std::vector<std::function<void()>> removers_;
};
