/*
 * Simulates particles on the CPU and turns them into camera-facing quads. Play resets the timers
 * and burst bookkeeping, Tick calls Advance unless the system is paused or inactive, and Advance
 * emits through EmitOne, moves and collides the particles, then drops the dead ones. Particles are
 * stored in the simulation space, and SimulationToWorld links that space to the world for
 * spawning, gravity, collision and drawing. The flags playing_, emitting_ and paused_ are
 * separate, so a stopped system can keep its live particles until they expire. Rebuild reads the
 * resulting particles and rewrites the whole mesh.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/particles/ParticleSystemManager.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {
// Shared by all systems and advanced at each use, so systems with automatic seeds start from
// different states.
uint32_t g_autoSeed = 0x9E3779B9u;

// A pure hash, not a generator: the same seed and salt give the same value every frame, so a
// particle keeps its random pick without storing it. Each property needs its own salt; 1 is
// gravity, 2 size and 3 colour.
float Rand01(uint32_t seed, uint32_t salt) {
    uint32_t x = seed ^ (salt * 0x85EBCA6Bu);
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    // A float holds 24-bit integers exactly, so the result spans 0 to 1 with both ends possible.
    return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}
}  // namespace

// t is the position along the curves and r picks a point between the two limits, so a caller that
// wants a steady value must pass the same r each time. Limits 2 and 6 with r = 0.25 give 3. The
// constant modes ignore t and curveMultiplier.
float MinMaxCurve::Evaluate(float t, float r) const {
    switch (mode) {
        case MinMaxMode::Constant:
            return constant;
        case MinMaxMode::TwoConstants:
            return constantMin + (constantMax - constantMin) * r;
        case MinMaxMode::Curve:
            return curve.Evaluate(t) * curveMultiplier;
        case MinMaxMode::TwoCurves: {
            const float a = curveMin.Evaluate(t), b = curveMax.Evaluate(t);
            return (a + (b - a) * r) * curveMultiplier;
        }
    }
    return constant;
}

Color MinMaxGradient::Evaluate(float t, float r) const {
    auto lerp = [](const Color& a, const Color& b, float k) {
        return Color(a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
                     a.a + (b.a - a.a) * k);
    };
    switch (mode) {
        case MinMaxGradientMode::Color:
            return color;
        case MinMaxGradientMode::TwoColors:
            // One r drives all four channels, so the result lies on the straight blend between the
            // two colours instead of mixing channels independently.
            return lerp(colorMin, colorMax, r);
        case MinMaxGradientMode::Gradient:
            return gradient.Evaluate(t);
        case MinMaxGradientMode::TwoGradients:
            return lerp(gradientMin.Evaluate(t), gradientMax.Evaluate(t), r);
    }
    return color;
}

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Awake() {
    if (useAutoRandomSeed) {
        g_autoSeed = g_autoSeed * 1664525u + 1013904223u;
        rng_.InitState(g_autoSeed);
    } else {
        rng_.InitState(randomSeed);
    }
    // Tells Play and Emit that the generator is ready, so they do not draw another automatic seed.
    seeded_ = true;
    if (World* w = World::Current()) w->GetSystem<ParticleSystemManager>()->Track(this);
}

void ParticleSystem::OnEnable() {
    if (World* w = World::Current()) w->GetSystem<ParticleSystemManager>()->Track(this);
    // Only the root of a family starts itself; children follow their parent's Play.
    if (main.playOnAwake && !playing_) {
        // The search starts at the parent's object, so this system does not find itself.
        ParticleSystem* parent =
            GetTransform()->GetParent()
                ? GetTransform()->GetParent()->GetGameObject()->GetComponentInParent<ParticleSystem>()
                : nullptr;
        if (!parent) Play(true);
    }
}

// Live particles vanish at once here, unlike a plain Stop, which lets them live out their time.
void ParticleSystem::OnDisable() {
    playing_ = false;
    emitting_ = false;
    particles_.clear();
}

// Play, Stop, Pause, Clear and Simulate loop over this list, so their bodies must use ps and not
// this object's own fields.
std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren) return {this};
    return GetGameObject()->GetComponentsInChildren<ParticleSystem>(false);
}

// Stays true while paused and during the start delay, since neither changes these two flags.
bool ParticleSystem::IsEmitting() const {
    return playing_ && emitting_;
}

// Each system takes one of three paths: a paused one resumes with its timers untouched, one that
// is already emitting is left alone, and any other restarts from time 0. Particles still alive
// from an earlier run are kept.
void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) {
        if (ps->paused_) {
            ps->paused_ = false;
            continue;
        }
        if (ps->playing_ && ps->emitting_) continue;
        // A fixed seed replays the same show on every Play.
        if (!ps->useAutoRandomSeed) {
            ps->rng_.InitState(ps->randomSeed);
        } else if (!ps->seeded_) {
            ps->rng_.InitState(g_autoSeed += 7919u);
        }
        ps->seeded_ = true;
        ps->playing_ = true;
        ps->emitting_ = true;
        ps->time_ = 0.f;
        ps->emitAccumulator_ = 0.f;
        ps->distanceAccumulator_ = 0.f;
        ps->delayLeft_ = std::max(0.f, ps->main.startDelay.Evaluate(0.f, ps->rng_.Value()));
        // Starts distance emission from here, so movement made before Play emits nothing.
        ps->lastPosition_ = ps->GetTransform()->GetPosition();
        // Both burst arrays run parallel to emission.bursts and are indexed with the same i in
        // Advance, so they must keep its size.
        ps->burstCyclesDone_.assign(ps->emission.bursts.size(), 0);
        ps->burstNextTime_.clear();
        for (const auto& b : ps->emission.bursts)
            ps->burstNextTime_.push_back(b.time);
        if (World* w = World::Current()) w->GetSystem<ParticleSystemManager>()->Track(ps);
        if (ps->main.prewarm && ps->main.loop) ps->Advance(ps->main.duration);
    }
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    for (ParticleSystem* ps : Family(withChildren)) {
        ps->emitting_ = false;
        // Unpausing lets the remaining particles age and die; if the system stayed paused, Tick
        // would freeze them.
        ps->paused_ = false;
        // Without clearing, playing_ stays true until Advance finds no particles left.
        if (behavior == StopBehavior::StopEmittingAndClear) {
            ps->particles_.clear();
            ps->playing_ = false;
        }
    }
}

// Only playing systems are paused, so particles made by Emit on a system that is not playing keep
// moving.
void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren))
        if (ps->playing_) ps->paused_ = true;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren))
        ps->particles_.clear();
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    for (ParticleSystem* ps : Family(withChildren)) {
        if (restart) {
            ps->particles_.clear();
            ps->playing_ = false;
            ps->Play(false);
            ps->delayLeft_ = 0.f;
        }
        // Calls Advance directly because Tick would return on paused_, which is set after each
        // call; repeated calls therefore keep stepping forward.
        ps->Advance(t);
        ps->paused_ = true;  // as the usual engine: a simulated system is left paused
    }
}

// Works without Play: it seeds the generator if needed, and Tick keeps advancing a system that is
// not playing as long as it has particles.
void ParticleSystem::Emit(int count) {
    if (!seeded_) {
        rng_.InitState(useAutoRandomSeed ? (g_autoSeed += 7919u) : randomSeed);
        seeded_ = true;
    }
    if (World* w = World::Current()) w->GetSystem<ParticleSystemManager>()->Track(this);
    // Position within the cycle for the start curves: 1 second into a duration of 5 gives 0.2. A
    // zero duration gives 0 and avoids the division.
    const float age01 = main.duration > 0 ? std::clamp(time_ / main.duration, 0.f, 1.f) : 0.f;
    for (int i = 0; i < count; ++i)
        EmitOne(age01);
}

// Hands out a copy, so edits take effect only when passed back through SetParticles.
int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out = particles_;
    return static_cast<int>(out.size());
}

void ParticleSystem::SetParticles(const std::vector<Particle>& in, int count) {
    // A negative count means the whole vector. Ten particles with count 20 and maxParticles 8 keep
    // the first 8; the current particles are replaced, not added to.
    size_t n = count < 0 ? in.size() : std::min(in.size(), static_cast<size_t>(count));
    n = std::min(n, static_cast<size_t>(std::max(0, main.maxParticles)));
    particles_.assign(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(n));
    // Dead particles given back are dropped at once.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.remainingLifetime <= 0.f; }),
                     particles_.end());
}

Mat4 ParticleSystem::SimulationToWorld() const {
    switch (main.simulationSpace) {
        case SimulationSpace::World:
            return Mat4(1.f);
        case SimulationSpace::Custom:
            // A custom space without a transform behaves like world space.
            if (main.customSimulationSpace) return main.customSimulationSpace->GetLocalToWorldMatrix();
            return Mat4(1.f);
        case SimulationSpace::Local:
            break;
    }
    return GetTransform()->GetLocalToWorldMatrix();
}

Vec3 ParticleSystem::ToWorld(const Vec3& p) const {
    return Vec3(SimulationToWorld() * Vec4(p, 1.f));
}

// Adds one particle, or silently none once the smaller of the two particle limits is reached.
void ParticleSystem::EmitOne(float age01) {
    if (static_cast<int>(particles_.size()) >= std::min(main.maxParticles, ParticleLimits::maxParticles))
        return;
    Particle p;
    // With a fixed seed the order of these draws is part of the result: adding, removing or moving
    // one changes every particle that follows.
    p.randomSeed = rng_.NextUInt();
    // The lower bound keeps later divisions by startLifetime away from zero.
    p.startLifetime = std::max(0.0001f, main.startLifetime.Evaluate(age01, rng_.Value()));
    p.remainingLifetime = p.startLifetime;
    p.startSize = main.startSize.Evaluate(age01, rng_.Value());
    p.rotation = main.startRotation.Evaluate(age01, rng_.Value());
    p.startColor = main.startColor.Evaluate(age01, rng_.Value());
    const float speed = main.startSpeed.Evaluate(age01, rng_.Value());

    // Position and direction in the emitter's local space; the emitter looks along +Z.
    Vec3 pos(0.f), dir(0.f, 0.f, 1.f);
    if (shape.enabled) {
        switch (shape.shapeType) {
            case ShapeType::Sphere:
                dir = rng_.OnUnitSphere();
                // The cube root spreads points evenly through the volume; a plain factor would
                // crowd them at the centre. A draw of 0.125 lands at half the radius.
                pos = dir * shape.radius * std::cbrt(rng_.Value());
                break;
            case ShapeType::Hemisphere: {
                dir = rng_.OnUnitSphere();
                // Folds the back half of the sphere onto the front, so directions stay evenly
                // spread.
                if (dir.z < 0) dir.z = -dir.z;
                pos = dir * shape.radius * std::cbrt(rng_.Value());
                break;
            }
            case ShapeType::Cone: {
                const Vec2 c = rng_.InsideUnitCircle();
                pos = Vec3(c.x, c.y, 0.f) * shape.radius;
                // The tilt grows with distance from the axis: the centre goes straight along +Z
                // and the rim leans by the full angle. At 45 degrees spread is 1, so rim point (1,
                // 0) gives direction (1, 0, 1) before normalising. The clamp keeps the tangent
                // finite.
                const float spread = std::tan(Mathf::Deg2Rad * std::clamp(shape.angle, 0.f, 89.9f));
                dir = Vector3::Normalize(Vec3(c.x * spread, c.y * spread, 1.f));
                break;
            }
            case ShapeType::Box:
                // A scale of 4 on x gives positions from -2 to 2. The direction stays +Z.
                pos = Vec3(rng_.Range(-0.5f, 0.5f), rng_.Range(-0.5f, 0.5f), rng_.Range(-0.5f, 0.5f)) *
                      shape.scale;
                break;
            case ShapeType::Circle: {
                const Vec2 c = rng_.InsideUnitCircle();
                pos = Vec3(c.x, 0.f, c.y) * shape.radius;
                dir = Vector3::Normalize(Vec3(c.x, 0.f, c.y));
                // A draw at the exact centre has no outward direction, so +X is used.
                if (dir == Vec3(0.f)) dir = Vec3(1, 0, 0);
                break;
            }
            case ShapeType::Edge:
                // The radius is half the edge's length.
                pos = Vec3(rng_.Range(-shape.radius, shape.radius), 0.f, 0.f);
                dir = Vec3(0, 1, 0);
                break;
            case ShapeType::Point:
                break;
        }
        // Replaces only the direction; the position still comes from the shape.
        if (shape.randomDirection) dir = rng_.OnUnitSphere();
        pos += shape.position;
    }
    const Mat4 emitter = GetTransform()->GetLocalToWorldMatrix();
    // Here the emitter's own space is the simulation space, so no conversion is needed.
    if (main.simulationSpace == SimulationSpace::Local) {
        p.position = pos;
        p.velocity = dir * speed;
    } else {
        const Vec3 worldPos = Vec3(emitter * Vec4(pos, 1.f));
        // Normalised in world space so that the emitter's scale does not change the speed. A w of
        // 0 leaves out the translation.
        const Vec3 worldDir = Vector3::Normalize(Vec3(emitter * Vec4(dir, 0.f)));
        const Mat4 toSim = glm::inverse(SimulationToWorld());
        p.position = Vec3(toSim * Vec4(worldPos, 1.f));
        // startSpeed counts in world units: with a custom space scaled by 2, a world speed of 6 is
        // stored as 3.
        p.velocity = Vec3(toSim * Vec4(worldDir, 0.f)) * speed;
    }
    particles_.push_back(p);
}

// Returns an event only while Collide is sending its messages, since reporting_ is reset
// afterwards. It appends to out without clearing it.
int ParticleSystem::GetCollisionEvents(GameObject* other, std::vector<ParticleCollisionEvent>& out) const {
    if (!other || reporting_.other != other) return 0;
    out.push_back(reporting_);
    return 1;
}

// Tests the segment travelled in this step, not just the end point, so a fast particle cannot skip
// over a thin surface. The work is done in world space, where the planes and the physics scene
// live.
void ParticleSystem::Collide(Particle& p, const Vec3& from) {
    const Mat4 simToWorld = SimulationToWorld();
    const Vec3 a = Vec3(simToWorld * Vec4(from, 1.f));
    const Vec3 b = Vec3(simToWorld * Vec4(p.position, 1.f));
    const Vec3 delta = b - a;
    const float len = glm::length(delta);
    if (len <= 1e-7f) return;
    const Vec3 dir = delta / len;
    GameObject* hitObject = nullptr;
    Vec3 point(0.f), normal(0.f);
    float best = len;
    for (const auto& plane : collision.planes) {
        if (!plane) continue;
        const Vec3 n = plane->Up();
        const Vec3 o = plane->GetPosition();
        const float da = glm::dot(a - o, n), db = glm::dot(b - o, n);
        // Counts only a crossing from the front side to the back. With da = 3, db = -1 and len =
        // 8, the hit is at 3 / 4 * 8 = 6.
        if (da >= 0.f && db < 0.f) {
            const float t = da / (da - db) * len;
            if (t <= best) {
                best = t;
                point = a + dir * t;
                normal = n;
                hitObject = plane->GetGameObject();
            }
        }
    }
    // The ray is limited to the nearest plane hit, so a collider replaces that hit only when it is
    // at least as close.
    RaycastHit hit;
    if (Physics::Raycast(Ray(a, dir), hit, best, static_cast<int32_t>(collision.collidesWith),
                         QueryTriggerInteraction::Ignore) &&
        hit.distance <= best) {
        point = hit.point;
        normal = hit.normal;
        hitObject = hit.GetGameObject();
    }
    if (!hitObject) return;
    // Bounce off the surface, lose some speed and life, and tell both sides.
    const Mat4 worldToSim = glm::inverse(simToWorld);
    Vec3 v = Vec3(simToWorld * Vec4(p.velocity, 0.f));
    // Splits off the part along the normal. Velocity (3, -4) on a floor with dampen and bounce
    // both 0.5 keeps 1.5 along the floor and turns -4 into +2.
    const Vec3 vn = normal * glm::dot(v, normal);
    v = (v - vn) * (1.f - collision.dampen) - vn * collision.bounce;
    p.velocity = Vec3(worldToSim * Vec4(v, 0.f));
    // Lifted slightly off the surface so that the next step starts on its front side.
    p.position = Vec3(worldToSim * Vec4(point + normal * 1e-4f, 1.f));
    // The loss is a share of the full lifetime, not of what is left: 0.25 of 4 seconds takes 1
    // second. A particle driven to zero or below is removed at the end of Advance.
    p.remainingLifetime -= p.startLifetime * collision.lifetimeLoss;
    if (collision.sendCollisionMessages) {
        reporting_ = ParticleCollisionEvent{point, normal, hitObject};
        // Held because a handler of the first message can destroy this object; it is tested before
        // the second message is sent.
        Ref<GameObject> self(GetGameObject());
        hitObject->SendMessage("OnParticleCollision", MethodArg(static_cast<Object*>(GetGameObject())),
                               SendMessageOptions::DontRequireReceiver);
        if (self)
            self->SendMessage("OnParticleCollision", MethodArg(static_cast<Object*>(hitObject)),
                              SendMessageOptions::DontRequireReceiver);
        reporting_ = ParticleCollisionEvent{};
    }
}

// Emits first and moves afterwards, so new particles also travel for the whole step. A zero,
// negative or NaN dt does nothing.
void ParticleSystem::Advance(float dt) {
    if (!(dt > 0.f)) return;
    dt *= main.simulationSpeed;
    // Emission.
    if (playing_ && emitting_) {
        float emitDt = dt;
        if (delayLeft_ > 0.f) {
            // The delay uses up its share of the step: 0.3 left and a step of 0.5 leave 0.2 for
            // emission.
            const float used = std::min(delayLeft_, emitDt);
            delayLeft_ -= used;
            emitDt -= used;
        }
        // Bursts edited after Play get their bookkeeping here.
        if (burstCyclesDone_.size() != emission.bursts.size()) {
            // Only a change in the number of bursts is noticed here. An added burst starts with no
            // cycles done and waits for its own time.
            burstCyclesDone_.resize(emission.bursts.size(), 0);
            burstNextTime_.resize(emission.bursts.size(), 0.f);
            for (size_t i = 0; i < emission.bursts.size(); ++i)
                if (burstCyclesDone_[i] == 0)
                    burstNextTime_[i] = std::max(burstNextTime_[i], emission.bursts[i].time);
        }
        // Walk the emitter time in slices so that loops restart bursts and rates.
        int guard = 0;
        // Shared by rate and burst emission over all slices of this call, so a huge rate cannot
        // stall a single step. Attempts count even when EmitOne adds nothing.
        int budget = ParticleLimits::maxEmitsPerStep;
        auto emit = [&](float age01) {
            if (budget <= 0) return false;
            --budget;
            EmitOne(age01);
            return true;
        };
        while (emitDt > 0.f && emitting_ && guard++ < 1000) {
            const float duration = std::max(main.duration, 0.0001f);
            // A slice never crosses the end of the cycle: at time 4.8 of 5, a step of 0.5 becomes
            // slices of 0.2 and 0.3.
            const float slice = std::min(emitDt, duration - time_);
            time_ += slice;
            emitDt -= slice;
            const float age01 = std::clamp(time_ / duration, 0.f, 1.f);
            if (emission.enabled) {
                // Fractions carry over between steps: a rate of 10 over 0.25 seconds adds 2.5,
                // which emits two particles and keeps 0.5.
                emitAccumulator_ += emission.rateOverTime.Evaluate(age01, rng_.Value()) * slice;
                while (emitAccumulator_ >= 1.f && emit(age01))
                    emitAccumulator_ -= 1.f;
                // Drops the backlog, which would otherwise use up the next step's budget as well.
                if (budget <= 0) emitAccumulator_ = 0.f;
                for (size_t i = 0; i < emission.bursts.size(); ++i) {
                    // A cycleCount of 0 sets no limit. A burst at time 0 with interval 0.5 fires
                    // at 0, 0.5 and 1 when the slice reaches 1.2, and is next due at 1.5.
                    const ParticleBurst& b = emission.bursts[i];
                    // Everything due by now fires; earlier times already fired in earlier slices.
                    while ((b.cycleCount == 0 || burstCyclesDone_[i] < b.cycleCount) &&
                           burstNextTime_[i] <= time_ && budget > 0) {
                        if (rng_.Value() <= b.probability) {
                            const int n = rng_.Range(std::min(b.minCount, b.maxCount),
                                                     std::max(b.minCount, b.maxCount) + 1);
                            for (int k = 0; k < n && emit(age01); ++k) {
                            }
                        }
                        // A failed probability roll still uses up a cycle.
                        ++burstCyclesDone_[i];
                        const float next = burstNextTime_[i] + std::max(b.repeatInterval, 0.0001f);
                        // Past float precision the interval no longer adds up: no more cycles this loop.
                        burstNextTime_[i] = next > burstNextTime_[i] ? next : Mathf::Infinity;
                    }
                }
            }
            if (budget <= 0 && !warnedBudget_) {
                warnedBudget_ = true;
                Log::Warning(
                    "Particle system '{}' emits more than {} particles in one step; the rest are dropped",
                    GetGameObject()->GetName(), ParticleLimits::maxEmitsPerStep);
            }
            if (time_ >= duration) {
                if (main.loop) {
                    // Any time left in the step continues in the next slice with all bursts armed
                    // again.
                    time_ = 0.f;
                    burstCyclesDone_.assign(emission.bursts.size(), 0);
                    for (size_t i = 0; i < emission.bursts.size(); ++i)
                        burstNextTime_[i] = emission.bursts[i].time;
                } else {
                    // Only emission ends; the particles already alive go on.
                    emitting_ = false;
                }
            }
        }
        if (emission.enabled && (emission.rateOverDistance.mode != MinMaxMode::Constant ||
                                 emission.rateOverDistance.constant > 0.f)) {
            const Vec3 now = GetTransform()->GetPosition();
            // Moving 0.5 units at a rate of 3 adds 1.5: one particle now and 0.5 carried over. The
            // rate is always read at the start of its curve.
            distanceAccumulator_ +=
                glm::length(now - lastPosition_) * emission.rateOverDistance.Evaluate(0.f, rng_.Value());
            lastPosition_ = now;
            while (distanceAccumulator_ >= 1.f && emitting_) {
                distanceAccumulator_ -= 1.f;
                EmitOne(main.duration > 0 ? std::clamp(time_ / main.duration, 0.f, 1.f) : 0.f);
            }
        }
    }
    // Motion.
    const Mat4 worldToSim = glm::inverse(SimulationToWorld());
    // Gravity is a world vector, while velocities are kept in simulation space; w = 0 turns and
    // scales it without moving it.
    const Vec3 gravitySim = Vec3(worldToSim * Vec4(Physics::GetGravity(), 0.f));
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.f) continue;
        const float age01 = std::clamp(p.Age() / p.startLifetime, 0.f, 1.f);
        // The hashed value gives each particle the same gravity pick in every step; drawing from
        // rng_ here would make it flicker and disturb fixed-seed replays.
        p.velocity += gravitySim * main.gravityModifier.Evaluate(age01, Rand01(p.randomSeed, 1)) * dt;
        const Vec3 from = p.position;
        // The lifetime velocity is added to the movement only, not stored in p.velocity, so it
        // does not build up from step to step.
        p.position += (p.velocity + (lifetime.velocityEnabled ? lifetime.velocity : Vec3(0.f))) * dt;
        if (collision.enabled) Collide(p, from);
        // A collision message can destroy this system, so the loop must stop before it touches the
        // particles again.
        if (!engine::IsAlive(this)) return;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.remainingLifetime <= 0.f; }),
                     particles_.end());
    // A stopped or finished system counts as playing until its last particle is gone.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

// A system that is not playing still advances while it holds particles, which covers those made by
// Emit.
void ParticleSystem::Tick(float dt) {
    if (paused_ || !IsActiveAndEnabled()) return;
    if (!playing_ && particles_.empty()) return;
    Advance(dt);
}

// --- Renderer ------------------------------------------------------------------------------------

void ParticleSystemRenderer::Awake() {
    // The render system draws a renderer's MeshFilter mesh; the quads are rebuilt into it each frame.
    mesh_ = std::make_shared<Mesh>();
    mesh_->SetName("Particles");
    mesh_->MarkDynamic();
    // Reuses a filter already on the object, replacing its mesh, and adds one only when none
    // exists.
    MeshFilter* filter = GetGameObject()->GetComponent<MeshFilter>();
    if (!filter) filter = GetGameObject()->AddComponent<MeshFilter>();
    if (filter) filter->SetSharedMesh(mesh_);
}

Bounds ParticleSystemRenderer::GetBounds() const {
    return bounds_;
}

// Builds the quads in world space to face the given camera, then stores them in the object's local
// space. The result fits that camera only, so another viewpoint needs a new call.
void ParticleSystemRenderer::Rebuild(const Vec3& cameraPosition, const Vec3& cameraUp) {
    auto* ps = GetGameObject()->GetComponent<ParticleSystem>();
    if (!ps || !mesh_) return;
    const auto& particles = ps->Particles();
    const Mat4 toLocal = GetTransform()->GetWorldToLocalMatrix();
    std::vector<Vec3> verts;
    std::vector<Vec2> uvs;
    std::vector<Color32> colors;
    std::vector<int> tris;
    verts.reserve(particles.size() * 4);
    uvs.reserve(particles.size() * 4);
    colors.reserve(particles.size() * 4);
    tris.reserve(particles.size() * 6);
    Bounds worldBounds;
    bool first = true;
    for (const Particle& p : particles) {
        const float age01 = std::clamp(p.Age() / p.startLifetime, 0.f, 1.f);
        float size = p.startSize;
        if (ps->lifetime.sizeEnabled) size *= ps->lifetime.size.Evaluate(age01, Rand01(p.randomSeed, 2));
        Color c = p.startColor;
        if (ps->lifetime.colorEnabled) {
            const Color k = ps->lifetime.color.Evaluate(age01, Rand01(p.randomSeed, 3));
            c = Color(c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a);
        }
        const Vec3 centre = ps->ToWorld(p.position);
        Vec3 forward = Vector3::Normalize(centre - cameraPosition);
        // The particle sits exactly at the camera, so there is no view direction to use.
        if (forward == Vec3(0.f)) forward = Vec3(0, 0, 1);
        Vec3 right = Vector3::Normalize(glm::cross(cameraUp, forward));
        // Happens when the view direction runs along cameraUp and the cross product vanishes.
        if (right == Vec3(0.f)) right = Vec3(1, 0, 0);
        Vec3 up = glm::cross(forward, right);
        if (p.rotation != 0.f) {
            // Turning both axes about the view direction spins the quad in its own plane, so it
            // keeps facing the camera.
            const Quat q = Quaternion::AngleAxis(p.rotation, forward);
            right = q * right;
            up = q * up;
        }
        const float h = size * 0.5f;
        const int base = static_cast<int>(verts.size());
        // Runs lower left, lower right, upper right, upper left; the UVs and the triangle indices
        // below depend on this order.
        const Vec3 corners[4] = {centre - right * h - up * h, centre + right * h - up * h,
                                 centre + right * h + up * h, centre - right * h + up * h};
        for (const Vec3& w : corners) {
            verts.push_back(Vec3(toLocal * Vec4(w, 1.f)));
            // The first corner starts the box; growing a default one could pull in a point where
            // no particle is.
            if (first) {
                worldBounds = Bounds(w, Vec3(0.f));
                first = false;
            } else {
                worldBounds.Encapsulate(w);
            }
        }
        uvs.insert(uvs.end(), {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)});
        // Clamped first because a value outside 0 to 1 would not fit a byte; adding 0.5 rounds to
        // nearest, so 0.5 becomes 128.
        const Color32 c32(static_cast<uint8_t>(std::clamp(c.r, 0.f, 1.f) * 255.f + 0.5f),
                          static_cast<uint8_t>(std::clamp(c.g, 0.f, 1.f) * 255.f + 0.5f),
                          static_cast<uint8_t>(std::clamp(c.b, 0.f, 1.f) * 255.f + 0.5f),
                          static_cast<uint8_t>(std::clamp(c.a, 0.f, 1.f) * 255.f + 0.5f));
        colors.insert(colors.end(), 4, c32);
        // Two triangles share the diagonal from base to base + 2: with base 4 they are 4, 6, 5 and
        // 4, 7, 6.
        tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    // Runs even without particles, so the quads of the previous frame do not linger.
    mesh_->Clear();
    mesh_->SetVertices(verts);
    mesh_->SetUV(0, uvs);
    mesh_->SetColors32(colors);
    mesh_->SetTriangles(tris);
    mesh_->RecalculateBounds();
    bounds_ = worldBounds;
}

}  // namespace engine
