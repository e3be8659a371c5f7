#pragma once
// Pulls the live particles of an emitter towards a point and removes each one that arrives, reporting every
// removed particle.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/AnimationCurve.h"
#include "engine/particles/ParticleSystem.h"

namespace Brae::Effects {

class ParticlesAttractor : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> emitter;
    engine::Vec3 attractorPosition{0.f};  // zero: this component's own position
    float minDist = 0.5f;
    engine::AnimationCurve attractionCurve;  // speed by normalised age; no keys: the age itself
    float initialDelay = 0.f;
    float orderLifetimeFactor = 0.f;
    bool killIfCrossAttractor = false;
    bool autoDisable = false;

    engine::Event<const engine::Particle&> OnParticleKilled;
    static inline engine::Event<const engine::Particle&> OnGlobalParticleKilled;

    static int GetNumActive() { return numActive; }
    void CallCallbacks(const engine::Particle& particle);

    void Awake() override;
    void OnEnable() override { ++numActive; }
    void OnDisable() override;
    void Update() override;

private:
    void SwitchOff();

    std::vector<engine::Particle> particles;
    std::vector<engine::Particle> newParticles;
    static inline int numActive = 0;
    int lastNumParticles = 0;
    engine::Ref<engine::ParticleSystem> lastEmitter;
    // Particles left after the previous frame, counted by seed: losses are found even when new ones spawn.
    std::unordered_map<uint32_t, int> lastSeeds;
};

}  // namespace Brae::Effects
