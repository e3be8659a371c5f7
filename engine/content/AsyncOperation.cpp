/*
 * Latches the finished state before subscribers run, so completion is raised once.
 */
#include "engine/content/AsyncOperation.h"

namespace engine {

void AsyncOperation::Complete() {
    if (done_) return;
    done_ = true;
    progress_ = 1.f;
    if (completed.HasSubscribers()) completed.Invoke(this);
}

}  // namespace engine
