/*
 * Moves an emitter's particles towards a target each frame and reports those that go. Update reads
 * the particles into one buffer, compares their seeds with the previous frame's to find losses,
 * moves or removes each one, then writes the survivors back and remembers their seeds for the next
 * comparison. The count of enabled attractors is shared by all instances and kept by OnEnable and
 * OnDisable.
 */
#include "foundation/helpers/ParticlesAttractor.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace Brae::Effects {

using engine::Particle;
using engine::Vec3;

namespace {
// Passed to callbacks for particles that vanished between frames, since only their seeds were
// kept.
Particle EmptyParticle() {
    Particle p;
    p.position = Vec3(0.f);
    p.velocity = Vec3(0.f);
    p.remainingLifetime = 0.f;
    p.startLifetime = 0.f;
    p.startSize = 0.f;
    p.rotation = 0.f;
    p.startColor = engine::Color(0, 0, 0, 0);
    p.randomSeed = 0;
    return p;
}
float Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
}  // namespace

void ParticlesAttractor::Awake() {
    if (!emitter) emitter = GetComponent<engine::ParticleSystem>();
}

// Forgetting the last emitter and its seeds keeps particles that die while this is disabled from
// being reported after it is enabled again.
void ParticlesAttractor::OnDisable() {
    lastEmitter.Reset();
    lastNumParticles = 0;
    lastSeeds.clear();
    --numActive;
}

void ParticlesAttractor::CallCallbacks(const Particle& particle) {
    if (OnParticleKilled.HasSubscribers()) OnParticleKilled.Invoke(particle);
    if (OnGlobalParticleKilled.HasSubscribers()) OnGlobalParticleKilled.Invoke(particle);
}

// Dropping the emitter means a new one must be assigned before enabling again; otherwise, with
// autoDisable on, the next Update switches off once more.
void ParticlesAttractor::SwitchOff() {
    emitter.Reset();
    SetEnabled(false);
}

void ParticlesAttractor::Update() {
    engine::ParticleSystem* system = emitter.Get();
    if (system == nullptr || !system->GetGameObject()->IsActiveInHierarchy()) {
        if (autoDisable) SwitchOff();
        return;
    }
    // Seeds remembered from another emitter would all look like losses, so the memory is emptied
    // on a change.
    if (system != lastEmitter.Get()) {
        lastNumParticles = 0;
        lastSeeds.clear();
    }
    lastEmitter = system;
    const float dt = engine::Time::DeltaTime();

    particles.clear();
    system->GetParticles(particles);
    const int n = static_cast<int>(particles.size());

    if (lastNumParticles > 0) {
        std::unordered_map<uint32_t, int> now;
        for (const Particle& p : particles)
            ++now[p.randomSeed];
        int lost = 0;
        // With seeds {7: 2, 9: 1} before and {7: 1, 4: 3} now, one 7 and one 9 are lost, giving 2
        // although the total rose from 3 to 4.
        for (const auto& [seed, count] : lastSeeds) {
            auto it = now.find(seed);
            lost += std::max(0, count - (it == now.end() ? 0 : it->second));
        }
        for (int i = 0; i < lost; ++i)
            CallCallbacks(EmptyParticle());
    }

    Vec3 target = attractorPosition;
    // A squared length this small, about 0.00001 from the world origin, counts as no position set.
    if (Dot(target, target) < 9.9999994e-11f) target = GetTransform()->GetPosition();
    // The target must be in the same space as the particle positions; for world simulation it
    // stays as it is.
    if (system->main.simulationSpace == engine::SimulationSpace::Local) {
        target = system->GetTransform()->InverseTransformPoint(target);
    } else if (system->main.simulationSpace == engine::SimulationSpace::Custom) {
        if (engine::Transform* space = system->main.customSimulationSpace.Get()) {
            target = space->InverseTransformPoint(target);
        }
    }

    newParticles.clear();
    newParticles.reserve(particles.size());
    const float minDist2 = minDist * minDist;
    for (int i = 0; i < n; ++i) {
        Particle p = particles[static_cast<size_t>(i)];
        if (p.remainingLifetime <= 0.f) {
            CallCallbacks(p);
            continue;
        }
        const Vec3 toTarget = target - p.position;
        // This test also keeps the length used as a divisor below above zero, even when minDist is
        // 0.
        if (Dot(toTarget, toTarget) <= minDist2) {
            CallCallbacks(p);
            continue;
        }
        // With lifetime 4, 2 remaining, delay 0.5, factor 0.01 and index 10, this gives (4 - 2 -
        // 0.5) / 4 - 0.1 = 0.275. Zero or less means the particle is not pulled yet.
        const float age = p.startLifetime > 0.f
                              ? (p.startLifetime - p.remainingLifetime - initialDelay) / p.startLifetime -
                                    orderLifetimeFactor * static_cast<float>(i)
                              : 0.f;
        float speed = 0.f;
        if (age > 0.f) {
            const float a = std::min(age, 1.f);
            speed = attractionCurve.Length() > 0 ? attractionCurve.Evaluate(a) : a;
        }
        const float length = std::sqrt(Dot(toTarget, toTarget));
        const Vec3 direction = toTarget / length;
        const Vec3 before = p.position;
        p.position += direction * (speed * dt);
        if (killIfCrossAttractor) {
            // Plane through the target with the direction as normal: the step crossed it when the sides
            // differ.
            const float sideBefore = Dot(before - target, direction);
            const float sideAfter = Dot(p.position - target, direction);
            if ((sideBefore < 0.f) != (sideAfter < 0.f)) {
                CallCallbacks(p);
                continue;
            }
        }
        newParticles.push_back(p);
    }

    system->SetParticles(newParticles, static_cast<int>(newParticles.size()));
    lastNumParticles = static_cast<int>(newParticles.size());
    // Only survivors are remembered, so a particle already reported above is not counted as lost
    // next frame.
    lastSeeds.clear();
    for (const Particle& p : newParticles)
        ++lastSeeds[p.randomSeed];

    // The time check keeps an emitter that is still at time zero, and so may have no particles
    // yet, from switching this off.
    if (newParticles.empty() && autoDisable && system->GetTime() > 0.f) SwitchOff();
}

}  // namespace Brae::Effects

ENGINE_TYPE(Brae::Effects::ParticlesAttractor, "Brae.Effects.ParticlesAttractor", engine::Component) {
    using A = Brae::Effects::ParticlesAttractor;
    t.Field("emitter", &A::emitter);
    t.Field("attractorPosition", &A::attractorPosition);
    t.Field("minDist", &A::minDist);
    t.Field("attractionCurve", &A::attractionCurve);
    t.Field("initialDelay", &A::initialDelay);
    t.Field("orderLifetimeFactor", &A::orderLifetimeFactor);
    t.Field("killIfCrossAttractor", &A::killIfCrossAttractor);
    t.Field("autoDisable", &A::autoDisable);
}
