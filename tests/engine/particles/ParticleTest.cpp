/*
 * Runs particle systems through a World in small time slices, then reads particle counts,
 * positions and flags back to check how they emit, stop, move and collide. The fixture hands out
 * quiet emitters with a fixed seed, no emission rate and a ten-second lifetime. A test then
 * switches on the one source it wants to measure, and no particle expires within its run. Play
 * starts timed emission, while Emit spawns at once without any time passing. The World member has
 * to exist before an emitter is made, since objects are created without naming a world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"

namespace particletest {

// Ignores which object it was told about and only counts, so the same class can sit on the emitter
// and on the floor.
class HitCounter : public engine::Component {
public:
    int hits = 0;
    void OnParticleCollision(engine::Object*) { ++hits; }
};

}  // namespace particletest

// Registers the method under its string name, which makes it reachable by reflection; the method
// itself is a plain one, not marked as an override.
ENGINE_TYPE(particletest::HitCounter, "ParticleTest.HitCounter", engine::Component) {
    t.Method("OnParticleCollision", &particletest::HitCounter::OnParticleCollision);
}

namespace engine {
namespace {

class ParticleTest : public ::testing::Test {
protected:
    // These settings are written after AddComponent, so the component may already have woken with
    // its defaults. A test that depends on a clean start has to stop and clear it first.
    ParticleSystem* Make(const char* name = "fx", Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->useAutoRandomSeed = false;
        ps->randomSeed = 42;
        ps->main.playOnAwake = false;
        ps->main.startLifetime = 10.f;
        ps->emission.rateOverTime = 0.f;
        return ps;
    }
    World world_;
};

TEST_F(ParticleTest, BurstsHonourCountsCyclesAndIntervals) {
    ParticleSystem* ps = Make();
    ps->main.loop = false;
    ps->main.duration = 2.f;
    // Reads as time, minimum, maximum, cycles, interval and probability. The first burst gives 5
    // at 0, 0.5 and 1.0, so 15; the second adds 2 to 4 at t = 1, which makes 17 to 19 after 1.1
    // seconds.
    ps->emission.bursts = {{0.f, 5, 5, 3, 0.5f, 1.f}, {1.f, 2, 4, 1, 0.01f, 1.f}};
    ps->Play();
    world_.RunFor(0.1f, 0.05f);
    EXPECT_EQ(ps->GetParticleCount(), 5);  // the first cycle at t = 0
    world_.RunFor(1.0f, 0.05f);
    const int n = ps->GetParticleCount();
    EXPECT_GE(n, 15 + 2);
    EXPECT_LE(n, 15 + 4);
    // Takes the run to 3.1 seconds, past the 2-second duration, so a system that does not loop
    // must have finished.
    world_.RunFor(2.f, 0.05f);
    EXPECT_EQ(ps->GetParticleCount(), n);  // no more cycles
    EXPECT_FALSE(ps->IsEmitting());
}

TEST_F(ParticleTest, BurstProbabilityZeroNeverFiresAndSeedsRepeat) {
    ParticleSystem* a = Make("a");
    a->emission.bursts = {{0.f, 10, 10, 0, 0.1f, 0.f}};
    a->Play();
    world_.RunFor(1.f, 0.05f);
    EXPECT_EQ(a->GetParticleCount(), 0);

    // Runs one seed in a World of its own, so the two calls with seed 7 share no particles and no
    // elapsed time.
    auto count = [&](uint32_t seed) {
        // Designed before it wakes up, as scene content is; it then plays on awake.
        World w;
        GameObject* go = GameObject::Create("s");
        // Inactive while its fields are set, so the seed and the burst are in place before playing
        // begins.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->useAutoRandomSeed = false;
        ps->randomSeed = seed;
        ps->emission.rateOverTime = 0.f;
        ps->emission.bursts = {{0.f, 1, 20, 0, 0.1f, 0.5f}};
        go->SetActive(true);
        EXPECT_TRUE(ps->IsPlaying());
        w.RunFor(1.f, 0.05f);
        return ps->GetParticleCount();
    };
    const int first = count(7);
    // Without this check, two runs that both emitted nothing would pass as a repeat.
    EXPECT_GT(first, 0);
    EXPECT_EQ(first, count(7));
}

TEST_F(ParticleTest, RateOverTimeEmitsAtTheDesignedPace) {
    ParticleSystem* ps = Make();
    ps->emission.rateOverTime = 20.f;
    // Long enough that the one-second run stays inside a single cycle: 20 a second for 1 second is
    // 20, give or take one at a frame edge.
    ps->main.duration = 100.f;
    ps->Play();
    world_.RunFor(1.f, 0.05f);
    EXPECT_NEAR(ps->GetParticleCount(), 20, 1);
}

TEST_F(ParticleTest, LiveParticlesCanBeReadAndRewritten) {
    ParticleSystem* ps = Make();
    ps->main.startSpeed = 0.f;
    ps->Emit(3);
    std::vector<Particle> live;
    ASSERT_EQ(ps->GetParticles(live), 3);
    live[0].position = Vec3(1, 2, 3);
    live[1].remainingLifetime = 0.f;  // killed by the caller
    // Three go in and the one with no lifetime left is dropped. The survivors keep their order, so
    // the edited particle is still at index 0.
    ps->SetParticles(live);
    ASSERT_EQ(ps->GetParticleCount(), 2);
    EXPECT_EQ(ps->Particles()[0].position, Vec3(1, 2, 3));
    // The cap also applies to particles written back, not only to emitted ones.
    ps->main.maxParticles = 1;
    ps->SetParticles(live, 3);
    EXPECT_EQ(ps->GetParticleCount(), 1);
}

TEST_F(ParticleTest, StopKeepsParticlesClearRemovesThemAndChildrenFollow) {
    ParticleSystem* parent = Make("parent");
    ParticleSystem* child = Make("child", parent->GetTransform());
    for (ParticleSystem* ps : {parent, child})
        ps->emission.rateOverTime = 50.f;
    parent->Play();  // with children
    world_.RunFor(0.5f, 0.05f);
    EXPECT_TRUE(child->IsEmitting());
    const int before = child->GetParticleCount();
    EXPECT_GT(before, 0);
    parent->Stop();
    world_.RunFor(0.5f, 0.05f);
    EXPECT_FALSE(child->IsEmitting());
    EXPECT_EQ(child->GetParticleCount(), before);  // they live out their lifetime
    EXPECT_TRUE(child->IsAlive());
    parent->Stop(true, StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(child->GetParticleCount(), 0);
    EXPECT_TRUE(child->IsStopped());
    parent->Play();
    // Paused before any time passes, so the half second that follows, worth about 25 particles at
    // this rate, adds none.
    parent->Pause();
    world_.RunFor(0.5f, 0.05f);
    EXPECT_EQ(parent->GetParticleCount(), 0);
    EXPECT_TRUE(parent->IsPaused());
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindAMovingEmitter) {
    ParticleSystem* local = Make("local");
    ParticleSystem* world = Make("world");
    world->main.simulationSpace = SimulationSpace::World;
    for (ParticleSystem* ps : {local, world}) {
        ps->main.startSpeed = 0.f;
        // With no shape and no speed the particle rests at the emitter's origin. It is emitted
        // before the move, so only the simulation space decides whether it follows.
        ps->shape.enabled = false;
        ps->Emit(1);
        ps->GetTransform()->SetPosition({5, 0, 0});
    }
    EXPECT_EQ(local->ToWorld(local->Particles()[0].position), Vec3(5, 0, 0));
    EXPECT_EQ(world->ToWorld(world->Particles()[0].position), Vec3(0, 0, 0));
}

TEST_F(ParticleTest, CollisionPlanesBounceParticlesAndTellBothSides) {
    ParticleSystem* ps = Make();
    auto* counter = ps->GetGameObject()->AddComponent<particletest::HitCounter>();
    GameObject* floor = GameObject::Create("floor");
    auto* floorCounter = floor->AddComponent<particletest::HitCounter>();
    floor->GetTransform()->SetPosition({0, -1, 0});
    ps->collision.enabled = true;
    ps->collision.planes = {floor->GetTransform()};
    ps->collision.bounce = 1.f;
    ps->shape.enabled = false;
    ps->main.startSpeed = 0.f;
    // At about 9.8 units per second squared, the fall of 1 unit takes roughly 0.45 seconds, so a
    // bounce fits inside the one-second run.
    ps->main.gravityModifier = 1.f;
    ps->Emit(1);
    world_.RunFor(1.f, 0.02f);
    EXPECT_GE(counter->hits, 1);
    EXPECT_GE(floorCounter->hits, 1);
    EXPECT_GT(ps->Particles()[0].position.y, -1.f);  // never through the floor
}

TEST_F(ParticleTest, RendererBuildsOneQuadPerParticle) {
    ParticleSystem* ps = Make();
    auto* r = ps->GetGameObject()->AddComponent<ParticleSystemRenderer>();
    ps->main.startSpeed = 0.f;
    ps->Emit(4);
    r->Rebuild(Vec3(0, 0, -10), Vec3(0, 1, 0));
    // The test adds no MeshFilter itself. Four particles give 4 x 4 = 16 vertices and 4 x 6 = 24
    // indices.
    Mesh* mesh = ps->GetGameObject()->GetComponent<MeshFilter>()->GetSharedMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->GetVertexCount(), 16);
    EXPECT_EQ(mesh->GetTriangles().size(), 24u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(ParticleTest, StartDelayHoldsTheFirstBurst) {
    ParticleSystem* ps = Make();
    ps->main.startDelay = 0.5f;
    ps->main.duration = 5.f;
    ps->emission.bursts = {{0.f, 3, 3, 1, 0.01f, 1.f}};
    ps->Stop(true, StopBehavior::StopEmittingAndClear);  // it began playing when it woke
    ps->Play();
    // Stops at 0.4 seconds, short of the 0.5 delay; the next 0.2 seconds cross it, and the burst
    // at time 0 fires then.
    world_.RunFor(0.4f, 0.05f);
    EXPECT_EQ(ps->GetParticleCount(), 0);
    world_.RunFor(0.2f, 0.05f);
    EXPECT_EQ(ps->GetParticleCount(), 3);
}

TEST_F(ParticleTest, ParticlesLeaveAtTheStartSpeed) {
    for (SimulationSpace space : {SimulationSpace::Local, SimulationSpace::World}) {
        ParticleSystem* ps = Make();
        ps->main.simulationSpace = space;
        ps->main.startSpeed = 4.f;
        ps->Emit(6);
        std::vector<Particle> live;
        ASSERT_EQ(ps->GetParticles(live), 6);
        // Directions may differ from particle to particle, so only the length of the velocity is
        // compared.
        for (const Particle& p : live)
            EXPECT_NEAR(glm::length(p.velocity), 4.f, 1e-4f) << static_cast<int>(space);
    }
}

TEST_F(ParticleTest, RateOverDistanceEmitsAsTheEmitterMoves) {
    ParticleSystem* ps = Make();
    ps->emission.rateOverDistance = 2.f;  // two a unit
    ps->main.duration = 100.f;
    ps->Play();
    world_.RunFrames(3);
    EXPECT_EQ(ps->GetParticleCount(), 0);  // standing still
    // Ten moves of 0.5 units make 5 units, and at two a unit that gives 10 particles.
    for (int i = 1; i <= 10; ++i) {
        ps->GetTransform()->SetPosition(Vec3(0.5f * static_cast<float>(i), 0, 0));
        world_.RunFrames(1);
    }
    EXPECT_NEAR(ps->GetParticleCount(), 10, 1);
}

}  // namespace
}  // namespace engine
