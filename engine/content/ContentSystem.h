#pragma once
// Plugs content work that spans frames (async loads and unloads, asset sweeps) into the world's frame.

#include <functional>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class ContentSystem : public WorldSystem {
public:
    // Runs once per frame, starting with the next frame's update, until it returns true.
    void AddTask(std::function<bool()> task) { added_.push_back(std::move(task)); }
    bool HasTasks() const { return !tasks_.empty() || !added_.empty(); }

    int Order() const override { return -100; }
    void OnUpdate() override;

private:
    std::vector<std::function<bool()>> tasks_;
    std::vector<std::function<bool()>> added_;
};

}  // namespace engine
