#include "engine/content/ContentSystem.h"

namespace engine {

void ContentSystem::OnUpdate() {
    // Tasks added while running wait for the next frame; finished ones drop out in order.
    for (auto& t : added_)
        tasks_.push_back(std::move(t));
    added_.clear();
    std::vector<std::function<bool()>> running = std::move(tasks_);
    tasks_.clear();
    std::vector<std::function<bool()>> keep;
    for (auto& t : running) {
        if (!t()) keep.push_back(std::move(t));
    }
    for (auto& t : tasks_)
        keep.push_back(std::move(t));
    tasks_ = std::move(keep);
}

}  // namespace engine
