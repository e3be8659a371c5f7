#pragma once
// A load or unload that completes over frames. `co_await op` in a timed sequence waits for IsDone().

#include <functional>
#include <memory>

#include "engine/core/Event.h"

namespace engine {

class AsyncOperation {
public:
    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    bool IsDone() const { return done_; }
    // 0..0.9 while loading; stays at 0.9 while activation is held; 1 once done.
    float Progress() const { return progress_; }
    bool AllowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    int Priority() const { return priority_; }
    void SetPriority(int p) { priority_ = p; }

    // Raised once when the operation completes, with this operation.
    Event<AsyncOperation*> completed;

    // Engine side: progress and completion.
    void SetProgress(float p) { progress_ = p; }
    void Complete();

private:
    float progress_ = 0;
    bool done_ = false;
    bool allowActivation_ = true;
    int priority_ = 0;
};

using AsyncOperationRef = std::shared_ptr<AsyncOperation>;

}  // namespace engine
