/*
 * Drives a ParticlesAttractor that shares its object with a ParticleSystem whose emission is
 * switched off, so the particles a test hands over through SetParticles are the ones in play. Each
 * test seeds particles, then either calls Update directly to look at kills, or steps the world to
 * let time pass. Results are read from the particle system or from the list filled by the
 * fixture's kill handler. Kills are provoked in three ways: nearness to the target, crossing it,
 * and disappearing between two updates.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "foundation/helpers/ParticlesAttractor.h"

using Brae::Effects::ParticlesAttractor;
using engine::GameObject;
using engine::Particle;
using engine::Vec3;

namespace {

class AttractorTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* go = GameObject::Create("Emitter");
        system = go->AddComponent<engine::ParticleSystem>();
        system->main.playOnAwake = false;
        system->main.simulationSpace = engine::SimulationSpace::World;
        system->main.startDelay = engine::MinMaxCurve(0.f);
        system->emission.enabled = false;
        system->Stop(true, engine::StopBehavior::StopEmittingAndClear);
        attractor = go->AddComponent<ParticlesAttractor>();
        attractor->attractorPosition = Vec3(0, 0, 10);
        token = attractor->OnParticleKilled.Add([this](const Particle& p) { killed.push_back(p); });
    }
    // The handler captures the fixture and writes to killed, which is declared after world and so
    // is destroyed before it; unsubscribing here ends the link while both still exist.
    void TearDown() override { attractor->OnParticleKilled.Remove(token); }

    // The seed doubles as an identity that can be recognised in the kill list. Age is given
    // instead of remaining life: life 2 and age 1 leave 1, a particle at half its life.
    Particle Make(Vec3 at, uint32_t seed, float life = 5.f, float age = 0.f) {
        Particle p;
        p.position = at;
        p.startLifetime = life;
        p.remainingLifetime = life - age;
        p.randomSeed = seed;
        return p;
    }
    void Set(std::vector<Particle> ps) { system->SetParticles(ps, static_cast<int>(ps.size())); }

    engine::World world;
    engine::ParticleSystem* system = nullptr;
    ParticlesAttractor* attractor = nullptr;
    std::vector<Particle> killed;
    engine::EventToken token = 0;
};

}  // namespace

TEST_F(AttractorTest, ParticleAtTheTargetIsRemovedOnce) {
    int global = 0;
    auto g = ParticlesAttractor::OnGlobalParticleKilled.Add([&](const Particle&) { ++global; });
    // The target is at z 10, so the first particle is 0.2 short of it and dies, while the second
    // is ten units off and stays.
    Set({Make(Vec3(0, 0, 9.8f), 1), Make(Vec3(0, 0, 0), 2)});
    attractor->Update();
    ASSERT_EQ(killed.size(), 1u);
    EXPECT_EQ(killed[0].randomSeed, 1u);
    EXPECT_EQ(global, 1);
    EXPECT_EQ(system->GetParticleCount(), 1);
    ParticlesAttractor::OnGlobalParticleKilled.Remove(g);
}

TEST_F(AttractorTest, ParticlesMoveTowardsTheTargetByAge) {
    Set({Make(Vec3(0, 0, 0), 1, 2.f, 1.f)});  // half its life: speed 0.5
    world.Step(0.1f);
    std::vector<Particle> now;
    system->GetParticles(now);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_GT(now[0].position.z, 0.f);
    // Speed 0.5 over a 0.1 step is a move of about 0.05; the loose upper bound leaves room for the
    // particle ageing during the step.
    EXPECT_LT(now[0].position.z, 0.2f);
}

TEST_F(AttractorTest, DroppedParticlesAreCreditedEvenWhenNewOnesSpawn) {
    Set({Make(Vec3(0, 0, 0), 1), Make(Vec3(0, 5, 0), 2)});
    attractor->Update();
    EXPECT_TRUE(killed.empty());
    // The emitter lost both and made two new ones in the same frame: the count did not fall.
    Set({Make(Vec3(5, 0, 0), 3), Make(Vec3(-5, 0, 0), 4)});
    attractor->Update();
    ASSERT_EQ(killed.size(), 2u);
    // The credited particle is a blank one, with seed 0 and no lifetime, not a copy of the lost
    // ones, whose seeds were 1 and 2.
    EXPECT_EQ(killed[0].randomSeed, 0u);
    EXPECT_EQ(killed[0].startLifetime, 0.f);
}

TEST_F(AttractorTest, ParticlesTheEmitterDroppedAreCredited) {
    Set({Make(Vec3(0, 0, 0), 1), Make(Vec3(0, 1, 0), 2)});
    attractor->Update();
    Set({});
    attractor->Update();
    EXPECT_EQ(killed.size(), 2u);
    // Nothing changed since the last update, so the same two losses must not be credited again.
    attractor->Update();
    EXPECT_EQ(killed.size(), 2u);
}

TEST_F(AttractorTest, LaterParticlesWaitWithTheOrderFactor) {
    // The twelve particles share one age and differ in x and seed, so age cannot explain why the
    // first moves while the last two stay at z 0.
    attractor->orderLifetimeFactor = 0.1f;
    std::vector<Particle> ps;
    for (uint32_t i = 0; i < 12; ++i)
        ps.push_back(Make(Vec3(static_cast<float>(i), 0, 0), i + 1, 2.f, 1.f));
    Set(ps);
    world.Step(0.1f);
    std::vector<Particle> now;
    system->GetParticles(now);
    ASSERT_EQ(now.size(), 12u);
    EXPECT_GT(now[0].position.z, 0.f);
    EXPECT_EQ(now[10].position.z, 0.f);
    EXPECT_EQ(now[11].position.z, 0.f);
}

TEST_F(AttractorTest, CrossingTheTargetKills) {
    attractor->killIfCrossAttractor = true;
    attractor->minDist = 0.f;
    // Speed 1000 over 0.1 is about 100 units against the single unit left, so the particle jumps
    // past the target; with minDist at 0, nearness cannot account for the kill.
    attractor->attractionCurve = engine::AnimationCurve::Constant(0.f, 1.f, 1000.f);
    Set({Make(Vec3(0, 0, 9), 1, 2.f, 1.f)});
    world.Step(0.1f);
    EXPECT_EQ(killed.size(), 1u);
}

TEST_F(AttractorTest, AutoDisableWaitsForTheStartDelay) {
    attractor->autoDisable = true;
    // With five seconds of delay there are no particles after one step, yet that must not be taken
    // for a finished system. Destroying the system is what lets the attractor switch itself off.
    system->main.startDelay = engine::MinMaxCurve(5.f);
    system->Play();
    world.Step(0.1f);
    EXPECT_TRUE(attractor->IsEnabled());
    engine::DestroyImmediate(system);
    world.Step(0.1f);
    EXPECT_FALSE(attractor->IsEnabled());
}

TEST_F(AttractorTest, ZeroPositionMeansTheComponentItself) {
    // A zero vector stands for "not set", so the target becomes the object's own position at x 3.
    // The particle is 0.2 from there but about 3 from the world origin.
    attractor->attractorPosition = Vec3(0.f);
    attractor->GetTransform()->SetPosition(Vec3(3, 0, 0));
    Set({Make(Vec3(3, 0, 0.2f), 1)});
    attractor->Update();
    EXPECT_EQ(killed.size(), 1u);
}
