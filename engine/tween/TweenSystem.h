#pragma once
// Plugs the tween manager into the frame: tweens advance after Update and the timed sequences.

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class TweenSystem : public WorldSystem {
public:
    TweenSystem() { manager_.SetFrameAware(true); }
    TweenManager& Manager() { return manager_; }
    void OnUpdate() override;
    // Objects are gone by now: drop the tweens without running callbacks that would reach them.
    void OnWorldShutdown() override { manager_.KillAllSilently(); }

private:
    TweenManager manager_;
};

}  // namespace engine
