#pragma once
// Particle systems: a main module, emission with bursts, a basic shape, colour/size/velocity over
// lifetime, gravity, collisions that call OnParticleCollision, and read/write access to live particles.
// Drawn as camera-facing quads by ParticleSystemRenderer.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

enum class MinMaxMode { Constant, TwoConstants, Curve, TwoCurves };

// A designer value that is a constant, random between two constants, or a curve over a 0..1 time.
struct MinMaxCurve {
    MinMaxMode mode = MinMaxMode::Constant;
    float constant = 0.f;
    float constantMin = 0.f, constantMax = 0.f;
    AnimationCurve curve, curveMin, curveMax;
    float curveMultiplier = 1.f;

    MinMaxCurve() = default;
    MinMaxCurve(float c) : constant(c) {}
    MinMaxCurve(float min, float max) : mode(MinMaxMode::TwoConstants), constantMin(min), constantMax(max) {}
    float Evaluate(float t, float random01) const;
};

enum class MinMaxGradientMode { Color, TwoColors, Gradient, TwoGradients };

struct MinMaxGradient {
    MinMaxGradientMode mode = MinMaxGradientMode::Color;
    Color color{1, 1, 1, 1};
    Color colorMin{1, 1, 1, 1}, colorMax{1, 1, 1, 1};
    Gradient gradient, gradientMin, gradientMax;
    MinMaxGradient() = default;
    MinMaxGradient(Color c) : color(c) {}
    Color Evaluate(float t, float random01) const;
};

enum class SimulationSpace { Local, World, Custom };
enum class StopBehavior { StopEmitting, StopEmittingAndClear };
enum class ShapeType { Sphere, Hemisphere, Cone, Box, Circle, Edge, Point };

// What one system may do in one step, whatever its settings say; reaching a limit drops the rest of the
// step's emission, with a warning (once per system).
struct ParticleLimits {
    static inline int maxEmitsPerStep = 4096;
    static inline int maxParticles = 100000;
};

struct ParticleBurst {
    float time = 0.f;
    int minCount = 30, maxCount = 30;
    int cycleCount = 1;  // 0: forever
    float repeatInterval = 0.01f;
    float probability = 1.f;
};

struct Particle {
    Vec3 position{0.f};  // in the system's simulation space
    Vec3 velocity{0.f};
    float remainingLifetime = 0.f;
    float startLifetime = 1.f;
    float startSize = 1.f;
    float rotation = 0.f;  // degrees
    Color startColor{1, 1, 1, 1};
    uint32_t randomSeed = 0;
    float Age() const { return startLifetime - remainingLifetime; }
};

struct ParticleMain {
    float duration = 5.f;
    bool loop = true;
    bool prewarm = false;
    MinMaxCurve startDelay{0.f};
    MinMaxCurve startLifetime{5.f};
    MinMaxCurve startSpeed{5.f};
    MinMaxCurve startSize{1.f};
    MinMaxCurve startRotation{0.f};
    MinMaxGradient startColor;
    MinMaxCurve gravityModifier{0.f};
    SimulationSpace simulationSpace = SimulationSpace::Local;
    Ref<Transform> customSimulationSpace;
    float simulationSpeed = 1.f;
    bool useUnscaledTime = false;
    bool playOnAwake = true;
    int maxParticles = 1000;
    StopBehavior stopAction = StopBehavior::StopEmitting;
};

struct ParticleEmission {
    bool enabled = true;
    MinMaxCurve rateOverTime{10.f};
    MinMaxCurve rateOverDistance{0.f};
    std::vector<ParticleBurst> bursts;
};

struct ParticleShape {
    bool enabled = true;
    ShapeType shapeType = ShapeType::Cone;
    float radius = 1.f;
    float angle = 25.f;  // cone
    Vec3 scale{1.f};     // box
    Vec3 position{0.f};
    bool randomDirection = false;
};

struct ParticleLifetimeModules {
    bool colorEnabled = false;
    MinMaxGradient color;
    bool sizeEnabled = false;
    MinMaxCurve size{1.f};
    bool velocityEnabled = false;
    Vec3 velocity{0.f};  // in simulation space
};

struct ParticleCollision {
    bool enabled = false;
    bool sendCollisionMessages = true;
    uint32_t collidesWith = 0xFFFFFFFFu;
    float dampen = 0.f;
    float bounce = 1.f;
    float lifetimeLoss = 0.f;
    float radiusScale = 1.f;
    // Plane colliders given as transforms (their up axis is the normal); physics colliders are hit too.
    std::vector<Ref<Transform>> planes;
};

// One particle meeting a surface: where, the surface normal, and the object it belongs to.
struct ParticleCollisionEvent {
    Vec3 intersection{0.f};
    Vec3 normal{0.f};
    GameObject* other = nullptr;
};

class ParticleSystem : public Component {
public:
    // Designer-set modules.
    ParticleMain main;
    ParticleEmission emission;
    ParticleShape shape;
    ParticleLifetimeModules lifetime;
    ParticleCollision collision;
    bool useAutoRandomSeed = true;
    uint32_t randomSeed = 0;

    ParticleSystem();
    ~ParticleSystem() override;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Simulate(float t, bool withChildren = true, bool restart = true);
    void Emit(int count);

    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsEmitting() const;
    bool IsPaused() const { return paused_; }
    bool IsStopped() const { return !playing_ && particles_.empty(); }
    bool IsAlive() const { return IsEmitting() || !particles_.empty(); }
    int GetParticleCount() const { return static_cast<int>(particles_.size()); }
    float GetTime() const { return time_; }

    // Copies of the live particles; SetParticles replaces them (count clamps to maxParticles).
    int GetParticles(std::vector<Particle>& out) const;
    void SetParticles(const std::vector<Particle>& in, int count = -1);
    const std::vector<Particle>& Particles() const { return particles_; }

    // Particles in world space (applies the simulation space).
    Vec3 ToWorld(const Vec3& simulationPosition) const;

    // Inside OnParticleCollision: the collisions with that object being reported now (appended to out).
    int GetCollisionEvents(GameObject* other, std::vector<ParticleCollisionEvent>& out) const;

    // Steps the system (the particle system manager calls it each frame).
    void Tick(float dt);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<ParticleSystem*> Family(bool withChildren);
    void Advance(float dt);
    void EmitOne(float emitterAge01);
    void Collide(Particle& p, const Vec3& from);
    Mat4 SimulationToWorld() const;

    std::vector<Particle> particles_;
    RandomGenerator rng_;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    float time_ = 0.f;  // emitter time in the current cycle, after the start delay
    float delayLeft_ = 0.f;
    float emitAccumulator_ = 0.f;
    float distanceAccumulator_ = 0.f;
    Vec3 lastPosition_{0.f};
    std::vector<int> burstCyclesDone_;
    std::vector<float> burstNextTime_;
    bool seeded_ = false;
    bool warnedBudget_ = false;
    ParticleCollisionEvent reporting_;
};

// Draws the live particles of the system on the same object as camera-facing quads.
class ParticleSystemRenderer : public Renderer {
public:
    float minParticleSize = 0.f;
    float maxParticleSize = 0.5f;  // fraction of the view; kept for content, not enforced

    Bounds GetBounds() const override;
    // Rebuilds the quad mesh for the camera (called before drawing each frame).
    void Rebuild(const Vec3& cameraPosition, const Vec3& cameraUp);

protected:
    void Awake() override;

private:
    std::shared_ptr<Mesh> mesh_;
    Bounds bounds_;
};

}  // namespace engine
