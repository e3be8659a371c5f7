#pragma once
// Steps every particle system after the frame's updates and rebuilds their quads for the main camera.

#include <vector>

#include "engine/core/World.h"

namespace engine {

class ParticleSystem;

class ParticleSystemManager : public WorldSystem {
public:
    void Track(ParticleSystem* ps);
    void OnLateUpdate() override;
    int Order() const override { return 50; }

private:
    std::vector<Ref<ParticleSystem>> systems_;
};

}  // namespace engine
