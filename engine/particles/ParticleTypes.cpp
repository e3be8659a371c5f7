// Reflection of the particle modules, so that scenes and templates can design them.
#include "engine/core/Reflection.h"
#include "engine/particles/ParticleSystem.h"

using namespace engine;

// Registers the particle enums and module structs, then the two components that use them, under
// the names scenes and templates refer to. In the struct and component bodies, t is the type
// description supplied by the macro, and each Field call pairs a name with a member pointer. The
// types nest: ParticleSystem holds the modules, and modules hold curves, gradients and bursts. A
// member added to the header stays out of reach of reflection until it gets a line here. Enum
// numbers repeat the header's declaration order and must move with it.
ENGINE_ENUM(MinMaxMode, "ParticleSystemCurveMode", {"Constant", 0}, {"TwoConstants", 1}, {"Curve", 2},
            {"TwoCurves", 3});
ENGINE_ENUM(MinMaxGradientMode, "ParticleSystemGradientMode", {"Color", 0}, {"TwoColors", 1}, {"Gradient", 2},
            {"TwoGradients", 3});
ENGINE_ENUM(SimulationSpace, "ParticleSystemSimulationSpace", {"Local", 0}, {"World", 1}, {"Custom", 2});
ENGINE_ENUM(StopBehavior, "ParticleSystemStopBehavior", {"StopEmitting", 0}, {"StopEmittingAndClear", 1});
ENGINE_ENUM(ShapeType, "ParticleSystemShapeType", {"Sphere", 0}, {"Hemisphere", 1}, {"Cone", 2}, {"Box", 3},
            {"Circle", 4}, {"Edge", 5}, {"Point", 6});

// The fields of all modes are registered, whichever mode is set. MinMaxCurve(5) sets only
// constant, so switching its mode to TwoConstants leaves a range of 0 to 0 until both ends are
// filled in.
ENGINE_STRUCT(MinMaxCurve, "MinMaxCurve") {
    t.Field("mode", &MinMaxCurve::mode)
        .Field("constant", &MinMaxCurve::constant)
        .Field("constantMin", &MinMaxCurve::constantMin)
        .Field("constantMax", &MinMaxCurve::constantMax)
        .Field("curve", &MinMaxCurve::curve)
        .Field("curveMin", &MinMaxCurve::curveMin)
        .Field("curveMax", &MinMaxCurve::curveMax)
        .Field("curveMultiplier", &MinMaxCurve::curveMultiplier);
}

// Unlike the curve's constants, both ends of the colour range start out white, so a switch to
// TwoColors shows no variation until one of them is changed.
ENGINE_STRUCT(MinMaxGradient, "MinMaxGradient") {
    t.Field("mode", &MinMaxGradient::mode)
        .Field("color", &MinMaxGradient::color)
        .Field("colorMin", &MinMaxGradient::colorMin)
        .Field("colorMax", &MinMaxGradient::colorMax)
        .Field("gradient", &MinMaxGradient::gradient)
        .Field("gradientMin", &MinMaxGradient::gradientMin)
        .Field("gradientMax", &MinMaxGradient::gradientMax);
}

// minCount and maxCount both default to 30, so the count has no spread until one is changed.
// Progress through the cycles is kept in ParticleSystem, not here, which leaves a burst as pure
// design data.
ENGINE_STRUCT(ParticleBurst, "ParticleBurst") {
    t.Field("time", &ParticleBurst::time)
        .Field("minCount", &ParticleBurst::minCount)
        .Field("maxCount", &ParticleBurst::maxCount)
        .Field("cycleCount", &ParticleBurst::cycleCount)
        .Field("repeatInterval", &ParticleBurst::repeatInterval)
        .Field("probability", &ParticleBurst::probability);
}

// useUnscaledTime is read by ParticleSystemManager, which picks the frame delta it hands to Tick.
// The maxParticles here belongs to one system; the engine-wide ceiling in ParticleLimits is static
// and not part of this data.
ENGINE_STRUCT(ParticleMain, "ParticleMain") {
    t.Field("duration", &ParticleMain::duration)
        .Field("loop", &ParticleMain::loop)
        .Field("prewarm", &ParticleMain::prewarm)
        .Field("startDelay", &ParticleMain::startDelay)
        .Field("startLifetime", &ParticleMain::startLifetime)
        .Field("startSpeed", &ParticleMain::startSpeed)
        .Field("startSize", &ParticleMain::startSize)
        .Field("startRotation", &ParticleMain::startRotation)
        .Field("startColor", &ParticleMain::startColor)
        .Field("gravityModifier", &ParticleMain::gravityModifier)
        .Field("simulationSpace", &ParticleMain::simulationSpace)
        .Field("customSimulationSpace", &ParticleMain::customSimulationSpace)
        .Field("simulationSpeed", &ParticleMain::simulationSpeed)
        .Field("useUnscaledTime", &ParticleMain::useUnscaledTime)
        .Field("playOnAwake", &ParticleMain::playOnAwake)
        .Field("maxParticles", &ParticleMain::maxParticles)
        .Field("stopAction", &ParticleMain::stopAction);
}

ENGINE_STRUCT(ParticleEmission, "ParticleEmission") {
    t.Field("enabled", &ParticleEmission::enabled)
        .Field("rateOverTime", &ParticleEmission::rateOverTime)
        .Field("rateOverDistance", &ParticleEmission::rateOverDistance)
        .Field("bursts", &ParticleEmission::bursts);
}

// angle and scale are registered for every shape, although the header ties angle to cones and
// scale to boxes.
ENGINE_STRUCT(ParticleShape, "ParticleShape") {
    t.Field("enabled", &ParticleShape::enabled)
        .Field("shapeType", &ParticleShape::shapeType)
        .Field("radius", &ParticleShape::radius)
        .Field("angle", &ParticleShape::angle)
        .Field("scale", &ParticleShape::scale)
        .Field("position", &ParticleShape::position)
        .Field("randomDirection", &ParticleShape::randomDirection);
}

// Each module has its own flag and starts switched off. velocity is a plain vector, whereas size
// is a MinMaxCurve with a mode of its own.
ENGINE_STRUCT(ParticleLifetimeModules, "ParticleLifetimeModules") {
    t.Field("colorEnabled", &ParticleLifetimeModules::colorEnabled)
        .Field("color", &ParticleLifetimeModules::color)
        .Field("sizeEnabled", &ParticleLifetimeModules::sizeEnabled)
        .Field("size", &ParticleLifetimeModules::size)
        .Field("velocityEnabled", &ParticleLifetimeModules::velocityEnabled)
        .Field("velocity", &ParticleLifetimeModules::velocity);
}

ENGINE_STRUCT(ParticleCollision, "ParticleCollision") {
    t.Field("enabled", &ParticleCollision::enabled)
        .Field("sendCollisionMessages", &ParticleCollision::sendCollisionMessages)
        .Field("dampen", &ParticleCollision::dampen)
        .Field("bounce", &ParticleCollision::bounce)
        .Field("lifetimeLoss", &ParticleCollision::lifetimeLoss)
        .Field("radiusScale", &ParticleCollision::radiusScale)
        .Field("planes", &ParticleCollision::planes);
}

// Only the designer's settings are registered. Live particles, timers, the random generator and
// burst progress are private run state and stay out of reflection.
ENGINE_TYPE(ParticleSystem, "ParticleSystem", Component) {
    t.Field("main", &ParticleSystem::main)
        .Field("emission", &ParticleSystem::emission)
        .Field("shape", &ParticleSystem::shape)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("collision", &ParticleSystem::collision)
        .Field("useAutoRandomSeed", &ParticleSystem::useAutoRandomSeed)
        .Field("randomSeed", &ParticleSystem::randomSeed);
    // A member pointer does not carry default arguments, so the withChildren = true in the header
    // is not part of what is registered here; each of these takes one bool.
    t.Method("Play", &ParticleSystem::Play)
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Pause", &ParticleSystem::Pause);
}

// mesh_ and bounds_ are left out because they are derived data, remade from the live particles by
// Rebuild.
ENGINE_TYPE(ParticleSystemRenderer, "ParticleSystemRenderer", Renderer) {
    t.Field("minParticleSize", &ParticleSystemRenderer::minParticleSize)
        .Field("maxParticleSize", &ParticleSystemRenderer::maxParticleSize);
}
