/*
 * Exercises ray casts, sweeps, overlaps, callbacks and rigid body motion by building small scenes
 * and calling the static Physics functions. Queries pick up moved, disabled or removed objects
 * straight away, while motion and callbacks need world.Step or world.RunFor. Recorder turns
 * callbacks into strings so that their order can be compared, and Box, Ball and GridMesh build
 * scenery that stays static until a Rigidbody is added. Layer names are static state, so the tests
 * that set them reset them before they end.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <span>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// Writes every physics callback it receives as "<kind>:<other object>".
class Recorder : public Component {
public:
    // Entries stand in order of arrival and hold only the other object's name, so two objects with
    // one name cannot be told apart here.
    std::vector<std::string> log;
    void OnTriggerEnter(Collider* c) override { log.push_back("TE:" + c->GetGameObject()->GetName()); }
    void OnTriggerStay(Collider* c) override { log.push_back("TS:" + c->GetGameObject()->GetName()); }
    void OnTriggerExit(Collider* c) override { log.push_back("TX:" + c->GetGameObject()->GetName()); }
    void OnCollisionEnter(const Collision& c) override { log.push_back("CE:" + c.gameObject->GetName()); }
    void OnCollisionStay(const Collision& c) override { log.push_back("CS:" + c.gameObject->GetName()); }
    void OnCollisionExit(const Collision& c) override { log.push_back("CX:" + c.gameObject->GetName()); }
    // Matches whole entries, so the kind and the name must both agree; an event that did not occur
    // counts as 0.
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
};

// The size is the full edge length, so a unit box reaches 0.5 from its centre. The layer is set
// before the collider is added.
GameObject* Box(const char* name, Vec3 pos, Vec3 size = Vec3(1.f), int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(pos);
    go->SetLayer(layer);
    go->AddComponent<BoxCollider>()->size = size;
    return go;
}

// Makes a static sphere; tests that need it to move or to act as a trigger add a Rigidbody or set
// the flag on the result.
GameObject* Ball(const char* name, Vec3 pos, float radius) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(pos);
    go->AddComponent<SphereCollider>()->radius = radius;
    return go;
}

// n x n quads over [0, n] in x and z at height 0, facing up, with UVs over 0..1.
std::shared_ptr<Mesh> GridMesh(int n) {
    // Callers often pass on just the raw pointer, so they keep this shared pointer in a local for
    // as long as the collider is in use.
    auto mesh = std::make_shared<Mesh>("grid");
    std::vector<Vec3> v;
    std::vector<Vec2> uv;
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x) {
            v.push_back(Vec3(x, 0, z));
            // One side is cast to float so the division is not done in integers, which would give
            // 0 everywhere but at the far edge.
            uv.push_back(Vec2(static_cast<float>(x) / n, static_cast<float>(z) / n));
        }
    }
    std::vector<int> tris;
    int row = n + 1;
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            // The quad at (x, z) becomes triangles 2 * (z * n + x) and the next one, split along
            // the line where x + z is constant. The order a, a + row, a + 1 makes the normal point
            // up.
            int a = z * row + x;
            tris.insert(tris.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
        }
    }
    mesh->SetVertices(v);
    mesh->SetUV0(uv);
    mesh->SetTriangles(tris);
    return mesh;
}

class PhysicsTest : public ::testing::Test {
protected:
    World world;
    PhysicsWorld* physics() { return world.GetSystem<PhysicsWorld>(); }
};

}  // namespace

TEST_F(PhysicsTest, RaycastFindsTheNearestAndReportsItsObject) {
    // Spans z = 4.5 to 5.5, so the ray from the origin enters at 4.5 and the normal there points
    // back along -z.
    GameObject* near = Box("near", Vec3(0, 0, 5));
    Box("far", Vec3(0, 0, 10));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3(0, 0, 0), Vec3(0, 0, 1)), hit));
    EXPECT_EQ(hit.collider->GetGameObject(), near);
    EXPECT_EQ(hit.transform, near->GetTransform());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);
    // A box has no triangle list to refer to, which is reported as -1.
    EXPECT_EQ(hit.triangleIndex, -1);
    // Limited distance, and a miss to the side.
    EXPECT_FALSE(Physics::Raycast(Ray(Vec3(0, 0, 0), Vec3(0, 0, 1)), 4.f));
    EXPECT_FALSE(Physics::Raycast(Ray(Vec3(5, 0, 0), Vec3(0, 0, 1)), hit));
    // All hits, nearest first.
    auto all = Physics::RaycastAll(Ray(Vec3(0, 0, 0), Vec3(0, 0, 1)));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->GetGameObject()->GetName(), "near");
    EXPECT_EQ(all[1].collider->GetGameObject()->GetName(), "far");
    // A buffer shorter than the hits takes the nearest and nothing past its end.
    std::array<RaycastHit, 3> buffer{};
    // A marker that no real hit could hold, since distances are not negative. It sits just behind
    // the one-element span passed next.
    buffer[1].distance = -7.f;
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray(Vec3(0, 0, 0), Vec3(0, 0, 1)), std::span(buffer).first(1)), 1);
    EXPECT_EQ(buffer[0].collider->GetGameObject(), near);
    EXPECT_EQ(buffer[1].distance, -7.f) << "written past the buffer";
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray(Vec3(0, 0, 0), Vec3(0, 0, 1)), std::span(buffer)), 2);
}

TEST_F(PhysicsTest, QueriesSeeMovedObjectsAndSkipDisabledColliders) {
    GameObject* box = Box("box", Vec3(0, 0, 5));
    // No step runs between the move and the casts, so the query itself has to bring the new
    // position in.
    box->GetTransform()->SetPosition(Vec3(10, 0, 5));
    EXPECT_FALSE(Physics::Raycast(Ray(Vec3(0, 0, 0), Vec3(0, 0, 1))));
    EXPECT_TRUE(Physics::Raycast(Ray(Vec3(10, 0, 0), Vec3(0, 0, 1))));
    box->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Ray(Vec3(10, 0, 0), Vec3(0, 0, 1))));
    box->GetComponent<BoxCollider>()->SetEnabled(true);
    // Size 1 times scale 4 makes the box 4 long around z = 5, so the front face moves from 4.5 to
    // 3.
    box->GetTransform()->SetLocalScale(Vec3(1, 1, 4));  // now reaches z = 3
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3(10, 0, 0), Vec3(0, 0, 1)), hit));
    EXPECT_NEAR(hit.distance, 3.f, 1e-3f);
    box->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Ray(Vec3(10, 0, 0), Vec3(0, 0, 1))));
}

TEST_F(PhysicsTest, LayerMasksAndTriggerInteraction) {
    LayerMask::SetLayerName(9, "Broken");
    Box("default", Vec3(0, 0, 3));
    Box("broken", Vec3(0, 0, 6), Vec3(1.f), 9);
    // Along the ray the front faces stand at 1.25 for the trigger, 2.1 for the ignored box, 2.5
    // for the default one and 5.5 for the broken one. Each check below depends on that order.
    GameObject* trig = Box("trigger", Vec3(0, 0, 1.5f), Vec3(0.5f));
    trig->GetComponent<BoxCollider>()->isTrigger = true;
    Box("ignored", Vec3(0, 0, 2.2f), Vec3(0.2f), LayerMask::kIgnoreRaycast);
    Ray ray(Vec3(0, 0, 0), Vec3(0, 0, 1));
    RaycastHit hit;

    // The mask lets the ray pass through the three nearer boxes.
    ASSERT_TRUE(Physics::Raycast(ray, hit, 40.f, LayerMask::GetMask("Broken")));
    EXPECT_EQ(hit.collider->GetGameObject()->GetName(), "broken");
    EXPECT_FALSE(Physics::Raycast(ray, hit, 5.f, LayerMask::GetMask("Broken")));  // beyond 5 units

    // Triggers are hit by default, not with Ignore; the "Ignore Raycast" layer only when asked for.
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider->GetGameObject()->GetName(), "trigger");
    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, Physics::kDefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->GetGameObject()->GetName(), "default");
    // Changes what a query does when it names no trigger behaviour; the cast below that asks for
    // Collide still hits the trigger.
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider->GetGameObject()->GetName(), "default");
    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, Physics::kAllLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->GetGameObject()->GetName(), "trigger");
    // All four boxes lie on the ray. Leaving out the trigger gives 3, and the box on the Ignore
    // Raycast layer counts because the mask holds every layer.
    EXPECT_EQ(
        Physics::RaycastAll(ray, Physics::kInfinity, Physics::kAllLayers, QueryTriggerInteraction::Ignore)
            .size(),
        3u);
    LayerMask::ResetLayerNames();
}

TEST_F(PhysicsTest, MeshColliderHitsGiveTriangleBarycentricAndUv) {
    auto mesh = GridMesh(4);
    GameObject* go = GameObject::Create("head");
    auto* mc = go->AddComponent<MeshCollider>();
    // The collider gets the bare pointer; the local shared pointer keeps the mesh alive during the
    // test.
    mc->SetSharedMesh(mesh.get());
    RaycastHit hit;
    // The point lies 0.2 and 0.2 into quad (2, 1), and 0.2 + 0.2 is below 1, so it falls in the
    // first half: 2 * (1 * 4 + 2) = 12.
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3(2.2f, 5, 1.2f), Vec3(0, -1, 0)), hit));
    EXPECT_EQ(hit.collider, mc);
    EXPECT_EQ(hit.triangleIndex, 12);  // quad (2, 1), first half
    EXPECT_NEAR(hit.distance, 5.f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.x, 2.2f / 4.f, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, 1.2f / 4.f, 1e-4f);
    const Vec3& b = hit.barycentricCoordinate;
    // The three weights share out the hit point among the corners, so they add up to 1 wherever in
    // the triangle it lies.
    EXPECT_NEAR(b.x + b.y + b.z, 1.f, 1e-5f);
    // Back faces are not hit unless asked for.
    EXPECT_FALSE(Physics::Raycast(Ray(Vec3(2.2f, -5, 1.2f), Vec3(0, 1, 0)), hit));
    Physics::SetQueriesHitBackfaces(true);
    EXPECT_TRUE(Physics::Raycast(Ray(Vec3(2.2f, -5, 1.2f), Vec3(0, 1, 0)), hit));
    Physics::SetQueriesHitBackfaces(false);
    // A ray against this collider alone, and a scaled, moved object.
    go->GetTransform()->SetPosition(Vec3(100, 0, 0));
    go->GetTransform()->SetLocalScale(Vec3(2, 1, 2));
    // Scaled by 2 and moved by 100, the local point (2.2, 1.2) lands at (104.4, 2.4), so the
    // triangle and the texture coordinate must match the first hit.
    ASSERT_TRUE(mc->Raycast(Ray(Vec3(104.4f, 5, 2.4f), Vec3(0, -1, 0)), hit));
    EXPECT_EQ(hit.triangleIndex, 12);
    EXPECT_NEAR(hit.textureCoord.x, 2.2f / 4.f, 1e-4f);
}

TEST_F(PhysicsTest, EditedMeshIsRefittedAndHitsLikeARebuild) {
    const int n = 24;
    auto mesh = GridMesh(n);
    GameObject* go = GameObject::Create("sculpt");
    auto* mc = go->AddComponent<MeshCollider>();
    mc->SetSharedMesh(mesh.get());
    // Builds the first tree now, so that the edit below is measured against a tree that already
    // exists.
    Physics::SyncTransforms();
    int rebuildsBefore = mc->GetRebuildCount();
    // A brush-sized bump: edit a vertex range through the mesh's edit view.
    int row = n + 1;
    // Takes a first vertex and a count: rows 10 to 13, or vertices 250 to 349. Points of the bump
    // outside these rows stay flat.
    auto verts = mesh->EditVertices(10 * row, 4 * row);
    for (Vec3& p : verts) {
        float d = glm::length(Vec2(p.x - 12.f, p.z - 11.5f));
        if (d < 3.f) p.y += 2.f * (1.f - d / 3.f);
    }
    // A second object with a fresh build of the same geometry, far away on another layer.
    auto copy = mesh->Clone();
    // The sculpted mesh stays on layer 0 and this one goes to layer 8. The two masks below keep
    // each ray on its own mesh.
    GameObject* ref = GameObject::Create("reference");
    ref->SetLayer(8);
    ref->GetTransform()->SetPosition(Vec3(1000, 0, 0));
    ref->AddComponent<MeshCollider>()->SetSharedMesh(copy.get());

    int compared = 0;
    for (float z = 0.31f; z < n; z += 0.53f) {
        for (float x = 0.17f; x < n; x += 0.61f) {
            // A ray along a shared edge may report either neighbour: keep clear of the edges.
            auto nearInteger = [](float v) { return std::fabs(v - std::round(v)) < 1e-3f; };
            // The quads are split where x + z is a whole number, so the sum has to be tested as
            // well as x and z.
            if (nearInteger(x) || nearInteger(z) || nearInteger(x + z)) continue;
            RaycastHit a, b;
            bool ha = Physics::Raycast(Ray(Vec3(x, 10, z), Vec3(0, -1, 0)), a, 50.f, 1 << 0);
            bool hb = Physics::Raycast(Ray(Vec3(1000 + x, 10, z), Vec3(0, -1, 0)), b, 50.f, 1 << 8);
            ASSERT_EQ(ha, hb);
            // Both rays missed, as the check above has shown them to agree, so there is nothing
            // further to compare.
            if (!ha) continue;
            ASSERT_EQ(a.triangleIndex, b.triangleIndex) << x << "," << z;
            ASSERT_NEAR(a.distance, b.distance, 1e-4f);
            ++compared;
        }
    }
    // The loops offer 45 x 40 = 1800 samples before edges are left out. The bound makes sure that
    // the comparison did not skip most of them.
    EXPECT_GT(compared, 1000);
    // The first query after the edit refits once; the many queries after it find nothing new to
    // take in.
    EXPECT_EQ(mc->GetRefitCount(), 1);
    EXPECT_EQ(mc->GetRebuildCount(), rebuildsBefore);
    // Assigning the mesh again refreshes at once; an unchanged mesh costs nothing.
    mc->SetSharedMesh(mesh.get());
    EXPECT_EQ(mc->GetRefitCount(), 1);
    // The top of the bump is hit where it now stands.
    RaycastHit top;
    // The vertices at (12, 11) and (12, 12) lie 0.5 from the bump's centre, so they rise 2 * (1 -
    // 0.5 / 3), about 1.67.
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3(12.1f, 10, 11.4f), Vec3(0, -1, 0)), top, 50.f, 1));
    EXPECT_GT(top.point.y, 1.5f);
    // New triangles rebuild.
    std::vector<int> tris = mesh->GetTriangles();
    // The first half of the list covers the quad rows up to z = 12, so the ray at z = 20.3 has
    // nothing left to hit.
    tris.resize(tris.size() / 2);
    mesh->SetTriangles(tris);
    mc->RefreshMesh();
    EXPECT_GT(mc->GetRebuildCount(), rebuildsBefore);
    EXPECT_FALSE(Physics::Raycast(Ray(Vec3(20.1f, 10, 20.3f), Vec3(0, -1, 0)), 50.f, 1));
}

TEST_F(PhysicsTest, TriggerSequenceOverFixedSteps) {
    GameObject* zone = Ball("zone", Vec3(0, 0, 0), 1.f);
    zone->GetComponent<SphereCollider>()->isTrigger = true;
    auto* zoneLog = zone->AddComponent<Recorder>();
    GameObject* mover = Box("mover", Vec3(-5, 0, 0), Vec3(0.5f));
    auto* rb = mover->AddComponent<Rigidbody>();
    // A kinematic body goes where its transform is put and does not fall, so the test decides at
    // which step it enters and leaves.
    rb->isKinematic = true;
    auto* moverLog = mover->AddComponent<Recorder>();

    // One step with the two apart, to show that being in the world together reports nothing.
    world.Step(0.02f);
    EXPECT_TRUE(zoneLog->log.empty());
    // Three steps inside give one enter and two stays. The first step after leaving gives the
    // exit, and the second one outside adds nothing.
    mover->GetTransform()->SetPosition(Vec3(0.5f, 0, 0));
    world.Step(0.02f);
    world.Step(0.02f);
    world.Step(0.02f);
    mover->GetTransform()->SetPosition(Vec3(5, 0, 0));
    world.Step(0.02f);
    world.Step(0.02f);
    std::vector<std::string> expect = {"TE:mover", "TS:mover", "TS:mover", "TX:mover"};
    EXPECT_EQ(zoneLog->log, expect);
    std::vector<std::string> expectMover = {"TE:zone", "TS:zone", "TS:zone", "TX:zone"};
    EXPECT_EQ(moverLog->log, expectMover);
}

TEST_F(PhysicsTest, NoExitWhenAColliderIsDisabledOrDestroyed) {
    GameObject* zone = Ball("zone", Vec3(0, 0, 0), 1.f);
    zone->GetComponent<SphereCollider>()->isTrigger = true;
    auto* log = zone->AddComponent<Recorder>();
    GameObject* a = Box("a", Vec3(0.5f, 0, 0), Vec3(0.3f));
    a->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* b = Box("b", Vec3(-0.5f, 0, 0), Vec3(0.3f));
    b->AddComponent<Rigidbody>()->isKinematic = true;
    world.Step(0.02f);
    EXPECT_EQ(log->Count("TE:a"), 1);
    EXPECT_EQ(log->Count("TE:b"), 1);
    // Both pairs end without the shapes moving apart, one by switching off and one by destruction.
    // Code that balances enters with exits has to allow for this.
    a->GetComponent<BoxCollider>()->SetEnabled(false);
    DestroyImmediate(b);
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_EQ(log->Count("TX:a"), 0);
    EXPECT_EQ(log->Count("TX:b"), 0);
    EXPECT_EQ(log->Count("TS:a"), 0);
    // Enabled again while inside: a fresh enter.
    a->GetComponent<BoxCollider>()->SetEnabled(true);
    world.Step(0.02f);
    // The count covers the whole log: the enter from the first step and the new one.
    EXPECT_EQ(log->Count("TE:a"), 2);
}

TEST_F(PhysicsTest, KinematicPairsReportCollisions) {
    GameObject* chunk = Box("chunk", Vec3(0, 0, 0));
    chunk->AddComponent<Rigidbody>()->isKinematic = true;
    auto* chunkLog = chunk->AddComponent<Recorder>();
    // Spans x = 0.4 to 1.4 and so overlaps the chunk by 0.1. Neither kinematic body is pushed out,
    // so the overlap lasts and the second step reports a stay.
    GameObject* chisel = Box("chisel", Vec3(0.9f, 0, 0), Vec3(1.f));
    chisel->AddComponent<Rigidbody>()->isKinematic = true;
    auto* chiselLog = chisel->AddComponent<Recorder>();
    world.Step(0.02f);
    world.Step(0.02f);
    std::vector<std::string> expect = {"CE:chisel", "CS:chisel"};
    EXPECT_EQ(chunkLog->log, expect);
    EXPECT_EQ(chiselLog->log[0], "CE:chunk");
    chisel->GetTransform()->SetPosition(Vec3(3, 0, 0));
    world.Step(0.02f);
    EXPECT_EQ(chunkLog->log.back(), "CX:chisel");
    // Two static colliders never report anything.
    GameObject* s1 = Box("s1", Vec3(10, 0, 0));
    Box("s2", Vec3(10.5f, 0, 0));
    auto* staticLog = s1->AddComponent<Recorder>();
    world.Step(0.02f);
    EXPECT_TRUE(staticLog->log.empty());
}

TEST_F(PhysicsTest, IgnoredLayerPairsDoNotMeet) {
    Physics::IgnoreLayerCollision(8, 9);
    // Asked with the layers swapped, because the setting belongs to the pair and not to an order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    GameObject* zone = Box("zone", Vec3(0, 0, 0), Vec3(2.f), 8);
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    auto* log = zone->AddComponent<Recorder>();
    GameObject* body = Box("body", Vec3(0, 0, 0), Vec3(0.5f), 9);
    body->AddComponent<Rigidbody>()->isKinematic = true;
    world.Step(0.02f);
    EXPECT_TRUE(log->log.empty());
    // The two already overlap and do not move again, so the next step has to notice the changed
    // setting by itself.
    Physics::IgnoreLayerCollision(8, 9, false);
    world.Step(0.02f);
    EXPECT_EQ(log->Count("TE:body"), 1);
    // Ray casts are not affected by the matrix.
    EXPECT_TRUE(Physics::Raycast(Ray(Vec3(0, 5, 0), Vec3(0, -1, 0)), 10.f, 1 << 9));
}

TEST_F(PhysicsTest, BodiesFallAndLandAndFollowTheirTransforms) {
    // One unit high around y = -0.5, so its top is at y = 0 and a unit crate comes to rest with
    // its centre at 0.5.
    Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    GameObject* crate = Box("crate", Vec3(0, 3, 0));
    auto* rb = crate->AddComponent<Rigidbody>();
    // Sits on the crate and records what the crate touches, which here is the floor.
    auto* floorLog = crate->AddComponent<Recorder>();
    world.Step(0.02f);
    EXPECT_LT(crate->GetTransform()->GetPosition().y, 3.f);
    EXPECT_LT(rb->GetVelocity().y, 0.f);
    world.RunFor(3.f, 0.02f);
    EXPECT_NEAR(crate->GetTransform()->GetPosition().y, 0.5f, 0.05f);
    EXPECT_EQ(floorLog->Count("CE:floor"), 1);
    // A resting contact goes on reporting stays; the bound is far below the 150 steps of the run.
    EXPECT_GT(floorLog->Count("CS:floor"), 10);
    // Teleported by its transform.
    crate->GetTransform()->SetPosition(Vec3(5, 10, 0));
    world.Step(0.02f);
    EXPECT_NEAR(crate->GetTransform()->GetPosition().x, 5.f, 1e-4f);
    // One step of falling from y = 10 costs very little height, so this shows that the body took
    // over the new position and was not pulled back to the floor.
    EXPECT_GT(crate->GetTransform()->GetPosition().y, 9.f);
    // No gravity: it stays where it is.
    rb->useGravity = false;
    // Switching gravity off leaves the speed already gained, so it has to be cleared for the crate
    // to hold its height.
    rb->SetVelocity(Vec3(0.f));
    float y = crate->GetTransform()->GetPosition().y;
    world.RunFor(0.5f, 0.02f);
    EXPECT_NEAR(crate->GetTransform()->GetPosition().y, y, 1e-4f);
}

TEST_F(PhysicsTest, NoStepsWithAZeroFixedDelta) {
    GameObject* crate = Box("crate", Vec3(0, 3, 0));
    crate->AddComponent<Rigidbody>();
    // Zero means that no physics steps run at all, however much frame time passes. The value is
    // put back below to show that stepping resumes.
    Time::SetFixedDeltaTime(0.f);
    int64_t before = physics()->GetStepCount();
    world.RunFor(0.5f, 0.02f);
    EXPECT_EQ(physics()->GetStepCount(), before);
    EXPECT_FLOAT_EQ(crate->GetTransform()->GetPosition().y, 3.f);
    Time::SetFixedDeltaTime(0.02f);
    world.RunFor(0.1f, 0.02f);
    EXPECT_GT(physics()->GetStepCount(), before);
}

TEST_F(PhysicsTest, ForceModes) {
    struct Case {
        ForceMode mode;
        Vec3 expectVelocity;  // after one 0.02 s step, mass 2, force (10, 0, 0)
    };
    // Impulse divides by mass, 10 / 2 = 5, and VelocityChange does not, 10. Force acts over the
    // step, 10 * 0.02 / 2 = 0.1, and Acceleration does so without mass, 10 * 0.02 = 0.2.
    const Case cases[] = {
        {ForceMode::Impulse, Vec3(5, 0, 0)},
        {ForceMode::VelocityChange, Vec3(10, 0, 0)},
        {ForceMode::Force, Vec3(0.1f, 0, 0)},
        {ForceMode::Acceleration, Vec3(0.2f, 0, 0)},
    };
    float x = 0.f;
    for (const Case& c : cases) {
        GameObject* go = Ball("ball", Vec3(x, 0, 0), 0.5f);
        // Earlier balls stay in the world and keep drifting, so the next one starts 10 units
        // further along, out of their way.
        x += 10.f;
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = 2.f;
        rb->useGravity = false;
        rb->AddForce(Vec3(10, 0, 0), c.mode);
        world.Step(0.02f);
        EXPECT_NEAR(rb->GetVelocity().x, c.expectVelocity.x, 1e-3f) << static_cast<int>(c.mode);
    }
    // Kinematic bodies ignore forces; constraints freeze axes.
    GameObject* k = Ball("k", Vec3(100, 0, 0), 0.5f);
    auto* kb = k->AddComponent<Rigidbody>();
    kb->isKinematic = true;
    kb->AddForce(Vec3(10, 0, 0), ForceMode::VelocityChange);
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(k->GetTransform()->GetPosition().x, 100.f);
    GameObject* f = Ball("f", Vec3(200, 0, 0), 0.5f);
    auto* fb = f->AddComponent<Rigidbody>();
    // Gravity is left on, so the constraint alone keeps the height at 0.
    fb->constraints = kFreezePositionY;
    world.RunFor(0.2f, 0.02f);
    EXPECT_NEAR(f->GetTransform()->GetPosition().y, 0.f, 1e-5f);
}

TEST_F(PhysicsTest, SphereCastFillsTheBufferNearestFirstWithTriggers) {
    // 150 small spheres in a row along +z, every other one a trigger.
    for (int i = 0; i < 150; ++i) {
        GameObject* go = Ball("s", Vec3(0, 0, 2.f + static_cast<float>(i)), 0.2f);
        go->GetComponent<SphereCollider>()->isTrigger = (i % 2) == 1;
    }
    // Smaller than the row of 150, so the sweep finds more than fits and has to keep the nearest
    // ones.
    RaycastHit buffer[128];
    int n =
        Physics::SphereCastNonAlloc(Vec3(0, 0, 0), 0.3f, Vec3(0, 0, 1), buffer, 1000.f, Physics::kAllLayers);
    EXPECT_EQ(n, 128);
    for (int i = 1; i < n; ++i)
        EXPECT_LE(buffer[i - 1].distance, buffer[i].distance);
    // The surfaces meet when the centres are 0.3 + 0.2 = 0.5 apart, so the sweep to the sphere at
    // z = 2 stops at 1.5.
    EXPECT_NEAR(buffer[0].distance, 2.f - 0.5f, 1e-2f);
    // The second sphere has the odd index 1 and is a trigger, which shows that sweeps report
    // triggers by default.
    EXPECT_TRUE(buffer[1].collider->isTrigger);
    // Limited distance.
    n = Physics::SphereCastNonAlloc(Vec3(0, 0, 0), 0.3f, Vec3(0, 0, 1), buffer, 5.f, Physics::kAllLayers);
    EXPECT_EQ(n, 4);  // z = 2, 3, 4, 5 reached within 5 + radii
    // A sphere that starts inside a collider hits it at distance 0.
    n = Physics::SphereCastNonAlloc(Vec3(0, 0, 2), 0.1f, Vec3(0, 0, 1), buffer, 0.5f, Physics::kAllLayers);
    ASSERT_GE(n, 1);
    EXPECT_EQ(buffer[0].distance, 0.f);
    // Both centres coincide, so the geometry offers no direction; the normal points straight
    // against the sweep.
    EXPECT_NEAR(buffer[0].normal.z, -1.f, 1e-5f);
    // A miss.
    EXPECT_EQ(Physics::SphereCastNonAlloc(Vec3(5, 0, 0), 0.3f, Vec3(0, 0, 1), buffer, 1000.f), 0);
}

TEST_F(PhysicsTest, OverlapSphereAndBox) {
    Ball("a", Vec3(0, 0, 0), 0.5f);
    Ball("b", Vec3(1.2f, 0, 0), 0.5f);
    GameObject* t = Ball("t", Vec3(-1.2f, 0, 0), 0.5f);
    t->GetComponent<SphereCollider>()->isTrigger = true;
    // The outer spheres begin at 1.2 - 0.5 = 0.7 from the origin. A radius of 0.6 reaches only the
    // middle one, and 0.8 reaches all three.
    EXPECT_EQ(Physics::OverlapSphere(Vec3(0, 0, 0), 0.6f).size(), 1u);
    EXPECT_EQ(Physics::OverlapSphere(Vec3(0, 0, 0), 0.8f).size(), 3u);
    EXPECT_EQ(
        Physics::OverlapSphere(Vec3(0, 0, 0), 0.8f, Physics::kAllLayers, QueryTriggerInteraction::Ignore)
            .size(),
        2u);
    EXPECT_EQ(Physics::OverlapBox(Vec3(1.2f, 0, 0), Vec3(0.1f)).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere(Vec3(10, 0, 0), 1.f).empty());
}

TEST_F(PhysicsTest, ChildCollidersBelongToTheParentBody) {
    GameObject* root = GameObject::Create("root");
    auto* rb = root->AddComponent<Rigidbody>();
    rb->useGravity = false;
    GameObject* child = GameObject::Create("child", root->GetTransform());
    // Two units from the body's own origin, so the ray at z = 2 can only meet the child's sphere.
    child->GetTransform()->SetLocalPosition(Vec3(0, 0, 2));
    auto* col = child->AddComponent<SphereCollider>();
    // The body sits on the parent object, so the collider finds it by looking beyond its own
    // object.
    EXPECT_EQ(col->GetAttachedRigidbody(), rb);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3(0, 5, 2), Vec3(0, -1, 0)), hit));
    EXPECT_EQ(hit.rigidbody, rb);
    Bounds b = col->GetBounds();
    EXPECT_NEAR(b.center.z, 2.f, 1e-4f);
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-3f);
    // Only the body goes. The child's collider stays in the world as a static one, so the same ray
    // still hits, now with no rigidbody.
    DestroyImmediate(rb);
    EXPECT_EQ(col->GetAttachedRigidbody(), nullptr);
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3(0, 5, 2), Vec3(0, -1, 0)), hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(PhysicsTest, MeshColliderTakesTheMeshFilterMeshAndSurvivesToggling) {
    auto mesh = GridMesh(4);
    GameObject* go = GameObject::Create("drawn");
    // Added before the collider, which is then given no mesh of its own and takes this one.
    go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto* mc = go->AddComponent<MeshCollider>();
    EXPECT_EQ(mc->GetSharedMesh(), mesh.get());
    EXPECT_TRUE(Physics::Raycast(Ray(Vec3(1.5f, 5, 1.2f), Vec3(0, -1, 0))));
    // Taken after the first query, when the tree exists, so that any later build would show as a
    // difference.
    int builds = mc->GetRebuildCount();
    // Switching it off and on again for a frame keeps its tree.
    mc->SetEnabled(false);
    world.Step(0.02f);
    mc->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(Ray(Vec3(1.5f, 5, 1.2f), Vec3(0, -1, 0))));
    EXPECT_EQ(mc->GetRebuildCount(), builds);
    EXPECT_EQ(mc->GetMeshShape().BuildCount(), 1);
    // A mesh collider with no mesh hits nothing and does not fail.
    GameObject* empty = GameObject::Create("empty");
    empty->AddComponent<MeshCollider>();
    EXPECT_FALSE(Physics::Raycast(Ray(Vec3(100, 5, 0), Vec3(0, -1, 0))));
    // With no mesh there is no shape to measure, and the bounds have zero size.
    EXPECT_EQ(empty->GetComponent<MeshCollider>()->GetBounds().extents, Vec3(0.f));
}

TEST_F(PhysicsTest, KinematicToggleReleasesAPieceAndMovePositionSweepsTriggers) {
    Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    GameObject* piece = Box("piece", Vec3(0, 2, 0), Vec3(0.5f));
    auto* rb = piece->AddComponent<Rigidbody>();
    rb->isKinematic = true;  // welded
    world.RunFor(0.2f, 0.02f);
    EXPECT_FLOAT_EQ(piece->GetTransform()->GetPosition().y, 2.f);
    // The same body is switched over in place. It falls from y = 2 and rests at half its size,
    // 0.25.
    rb->isKinematic = false;  // broken off
    world.RunFor(1.5f, 0.02f);
    EXPECT_NEAR(piece->GetTransform()->GetPosition().y, 0.25f, 0.05f);

    GameObject* zone = Ball("zone", Vec3(5, 0, 5), 0.5f);
    zone->GetComponent<SphereCollider>()->isTrigger = true;
    auto* log = zone->AddComponent<Recorder>();
    GameObject* stick = Ball("stick", Vec3(5, 0, 0), 0.2f);
    auto* stickBody = stick->AddComponent<Rigidbody>();
    stickBody->isKinematic = true;
    // Moves one unit a step. Stick and zone touch within 0.5 + 0.2 = 0.7, so only z = 5 overlaps,
    // which gives one enter there and one exit at z = 6.
    for (int i = 1; i <= 10; ++i) {
        stickBody->MovePosition(Vec3(5, 0, static_cast<float>(i)));
        world.Step(0.02f);
    }
    EXPECT_EQ(log->Count("TE:stick"), 1);
    EXPECT_EQ(log->Count("TX:stick"), 1);
    EXPECT_NEAR(stick->GetTransform()->GetPosition().z, 10.f, 1e-5f);
}

TEST_F(PhysicsTest, CollisionCarriesTheOtherSideAndContacts) {
    Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    GameObject* crate = Box("crate", Vec3(0, 1, 0));
    crate->AddComponent<Rigidbody>();
    // Keeps a copy of the last collision it was told about, so the test can read it after the run;
    // the flag tells a real one from the empty default.
    struct Contacts : Component {
        Collision last;
        bool got = false;
        void OnCollisionEnter(const Collision& c) override {
            last = c;
            got = true;
        }
    };
    auto* probe = crate->AddComponent<Contacts>();
    world.RunFor(1.f, 0.02f);
    ASSERT_TRUE(probe->got);
    EXPECT_EQ(probe->last.gameObject->GetName(), "floor");
    // The floor has only a collider, so the other side has no body to report.
    EXPECT_EQ(probe->last.rigidbody, nullptr);
    ASSERT_GT(probe->last.GetContactCount(), 0);
    // The normal points from the floor towards the crate.
    EXPECT_GT(probe->last.GetContact(0).normal.y, 0.9f);
    EXPECT_EQ(probe->last.GetContact(0).otherCollider->GetGameObject()->GetName(), "floor");
    // Taken as the other side's velocity minus this one's: a still floor against a crate falling
    // at -v gives +v.
    EXPECT_GT(probe->last.relativeVelocity.y, 0.f);  // the crate was coming down onto it
}

TEST_F(PhysicsTest, ExplosionPushesAwayWithinItsRadius) {
    struct Case {
        Vec3 at;
        bool pushed;
    };
    // The blast has radius 5 around the origin, so chips at distance 1 and 2 lie inside it and the
    // one at 6 lies outside.
    const Case cases[] = {{Vec3(1, 0, 0), true}, {Vec3(0, 0, 2), true}, {Vec3(6, 0, 0), false}};
    for (const Case& c : cases) {
        GameObject* go = Ball("chip", c.at, 0.1f);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->useGravity = false;
        rb->AddExplosionForce(5.f, Vec3(0.f), 5.f, 0.f, ForceMode::VelocityChange);
        // Read without a step in between: with VelocityChange the new speed shows at once.
        Vec3 v = rb->GetVelocity();
        if (c.pushed) {
            EXPECT_GT(glm::dot(v, glm::normalize(c.at)), 0.f);
            EXPECT_LT(glm::length(v), 5.f);  // falls off with distance
        } else {
            EXPECT_EQ(v, Vec3(0.f));
        }
        // Taken away before the next case, so no chip can bump into a later one.
        DestroyImmediate(go);
    }
    // Closer chips fly faster.
    GameObject* nearChip = Ball("near", Vec3(1, 0, 0), 0.1f);
    // On the far side of the centre, so being pushed away means moving towards -x.
    GameObject* farChip = Ball("far", Vec3(-4, 0, 0), 0.1f);
    auto* nb = nearChip->AddComponent<Rigidbody>();
    auto* fb = farChip->AddComponent<Rigidbody>();
    nb->AddExplosionForce(5.f, Vec3(0.f), 5.f, 0.f, ForceMode::VelocityChange);
    fb->AddExplosionForce(5.f, Vec3(0.f), 5.f, 0.f, ForceMode::VelocityChange);
    EXPECT_GT(glm::length(nb->GetVelocity()), glm::length(fb->GetVelocity()));
    EXPECT_LT(fb->GetVelocity().x, 0.f);
}

TEST_F(PhysicsTest, ChangingLayersAtRunTimeRefilters) {
    Physics::IgnoreLayerCollision(8, 9);
    GameObject* zone = Box("zone", Vec3(0, 0, 0), Vec3(2.f), 8);
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    auto* log = zone->AddComponent<Recorder>();
    GameObject* body = Box("body", Vec3(0, 0, 0), Vec3(0.5f), 9);
    body->AddComponent<Rigidbody>()->isKinematic = true;  // its collider gives the body its shape
    world.Step(0.02f);
    EXPECT_TRUE(log->log.empty());
    // Nothing moves. The layer change alone has to make the pair count from the next step on.
    body->SetLayer(0);
    world.Step(0.02f);
    EXPECT_EQ(log->Count("TE:body"), 1);
    LayerMask::SetLayerName(9, "Broken");
    body->SetLayer(9);
    // Layers 8 and 9 still ignore each other here, but that rule concerns contacts; the cast goes
    // by its mask, which must see the new layer without a step.
    EXPECT_TRUE(Physics::Raycast(Ray(Vec3(0, 5, 0), Vec3(0, -1, 0)), 10.f, LayerMask::GetMask("Broken"),
                                 QueryTriggerInteraction::Ignore));
    LayerMask::ResetLayerNames();
}

TEST_F(PhysicsTest, HandlersMayDestroyOrDeactivateWhatTheyTouch) {
    // A breaker that destroys whatever enters it, and one that switches the other object off.
    struct Breaker : Component {
        bool deactivate = false;
        int calls = 0;
        void OnTriggerEnter(Collider* other) override {
            // Counted first, because the object passed in may be gone by the end of the call.
            ++calls;
            if (deactivate)
                other->GetGameObject()->SetActive(false);
            else
                DestroyImmediate(other->GetGameObject());
        }
    };
    GameObject* zone = Ball("zone", Vec3(0, 0, 0), 1.f);
    zone->GetComponent<SphereCollider>()->isTrigger = true;
    auto* breaker = zone->AddComponent<Breaker>();
    for (int i = 0; i < 3; ++i) {
        // The chips stand at x = 0, 0.2 and 0.4, all inside the zone, so one step delivers three
        // enters while the objects are being destroyed one after another.
        GameObject* chip = Box("chip", Vec3(0.2f * static_cast<float>(i), 0, 0), Vec3(0.2f));
        chip->AddComponent<Rigidbody>()->isKinematic = true;
        chip->AddComponent<Recorder>();
    }
    world.Step(0.02f);
    EXPECT_EQ(breaker->calls, 3);
    world.Step(0.02f);
    // Destroyed chips leave no pair behind that could report again.
    EXPECT_EQ(breaker->calls, 3);

    breaker->deactivate = true;
    GameObject* chip = Box("chip2", Vec3(0, 0, 0), Vec3(0.2f));
    chip->AddComponent<Rigidbody>()->isKinematic = true;
    auto* log = chip->AddComponent<Recorder>();
    world.Step(0.02f);
    EXPECT_FALSE(chip->IsActiveSelf());
    EXPECT_EQ(breaker->calls, 4);
    // The zone (made first) hears first and switches the chip off before its turn: the chip hears nothing.
    EXPECT_TRUE(log->log.empty());
    breaker->deactivate = false;
    // The raw pointer dangles once the object is destroyed, so the result is read through a handle
    // that turns null instead.
    Ref<GameObject> chipRef(chip);
    // Coming back inside the zone counts as a fresh enter, so the breaker is called again, this
    // time set to destroy.
    chip->SetActive(true);
    world.Step(0.02f);
    EXPECT_EQ(chipRef.Get(), nullptr);  // entered again and was broken this time
}

// A mesh collider's shape is made again when what it is made from changes behind its back: another mesh in
// its field (as content or reflection sets it), new triangles on its mesh, or the convex flag.
TEST_F(PhysicsTest, MeshColliderShapeIsMadeAgainWhenItsSourceChanges) {
    auto small = GridMesh(2);  // covers x, z in 0..2
    auto wide = GridMesh(6);   // covers x, z in 0..6; first only its rows up to z = 3
    const std::vector<int> all = wide->GetTriangles();
    // The grid has 72 triangles in row order; the first 36 fill three rows, up to z = 3.
    wide->SetTriangles(
        std::vector<int>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(all.size() / 2)));
    GameObject* go = GameObject::Create("piece");
    auto* mc = go->AddComponent<MeshCollider>();
    mc->SetSharedMesh(small.get());
    const Ray farCorner(Vec3(5.5f, 5, 5.2f), Vec3(0, -1, 0));
    // At x = 5.5 both rays lie beyond the small grid. This one, at z = 2.2, falls in the first
    // half of the wide grid, and the far corner, at z = 5.2, in the second.
    const Ray middle(Vec3(5.5f, 5, 2.2f), Vec3(0, -1, 0));
    EXPECT_FALSE(Physics::Raycast(middle));

    // Writes the field directly instead of calling SetSharedMesh, so the collider has to notice
    // the different mesh at the next step.
    mc->sharedMesh = Ref<Mesh>(wide.get());
    world.Step(0.02f);
    EXPECT_TRUE(Physics::Raycast(middle));
    EXPECT_FALSE(Physics::Raycast(farCorner));

    // The rest of the triangles on the mesh itself: the collider grows to them.
    wide->SetTriangles(all);
    world.Step(0.02f);
    EXPECT_TRUE(Physics::Raycast(farCorner));

    // Two triangles apart: made convex, the hull spans the gap between them.
    auto apart = std::make_shared<Mesh>("apart");
    // The triangles cover x = 0 to 1 and x = 4 to 5, so the ray at x = 2.5 passes between them
    // until a hull joins the two.
    apart->SetVertices({{0, 0, 10}, {0, 0, 11}, {1, 0, 10}, {4, 0, 10}, {4, 0, 11}, {5, 0, 10}});
    apart->SetTriangles(std::vector<int>{0, 1, 2, 3, 4, 5});
    auto* pair = GameObject::Create("apart")->AddComponent<MeshCollider>();
    pair->SetSharedMesh(apart.get());
    const Ray gap(Vec3(2.5f, 5, 10.2f), Vec3(0, -1, 0));
    EXPECT_FALSE(Physics::Raycast(gap));
    pair->convex = true;
    world.Step(0.02f);
    EXPECT_TRUE(Physics::Raycast(gap));
}

// The layer matrix covers layers 0 to 31, both ends included; any other layer meets nothing.
TEST_F(PhysicsTest, LayerMatrixEdges) {
    struct Pair {
        int a, b;
    };
    // Covers the same layer twice, both ends of the range, and a pair given with the larger layer
    // first.
    for (Pair p : {Pair{0, 0}, Pair{0, 31}, Pair{31, 31}, Pair{5, 0}}) {
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(p.a, p.b)) << p.a << "," << p.b;
        Physics::IgnoreLayerCollision(p.a, p.b);
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(p.b, p.a)) << p.a << "," << p.b;
        // Undone for each pair, so the next one starts from a matrix with nothing ignored.
        Physics::IgnoreLayerCollision(p.a, p.b, false);
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(p.a, p.b)) << p.a << "," << p.b;
    }
    for (Pair p : {Pair{-1, 0}, Pair{0, 32}, Pair{32, 32}, Pair{31, -5}}) {
        Physics::IgnoreLayerCollision(p.a, p.b, false);  // ignored, and no write outside the matrix
        // Still reported as ignored although it was just asked not to be, because a layer outside
        // the range has no entry to change.
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(p.a, p.b)) << p.a << "," << p.b;
    }
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 31));
}

TEST_F(PhysicsTest, ABodyWhoseColliderIsRemovedIsNoLongerHit) {
    GameObject* crate = Box("crate", Vec3(0, 0, 0));
    crate->AddComponent<Rigidbody>()->isKinematic = true;
    world.Step(0.02f);
    const Ray down(Vec3(0, 5, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(Physics::Raycast(down));
    // Removes the shape but leaves the body. The cast before the step checks that queries drop it
    // at once, and the one after checks that stepping does not bring it back.
    DestroyImmediate(crate->GetComponent<BoxCollider>());
    EXPECT_FALSE(Physics::Raycast(down));
    world.Step(0.02f);
    EXPECT_FALSE(Physics::Raycast(down));
}

// A mesh collider reached by several of its triangles reports its nearest one.
TEST_F(PhysicsTest, SphereCastOnAMeshReportsItsNearestTriangle) {
    // Two stacked sheets in one mesh: the top one at y = 0, the lower one at y = -1.
    auto mesh = std::make_shared<Mesh>("sheets");
    std::vector<Vec3> v = {{-2, 0, -2}, {-2, 0, 2}, {2, 0, 2}, {2, 0, -2}};
    // The subtraction makes a new value before push_back runs, so the vector may grow without
    // losing the element being read.
    for (int i = 0; i < 4; ++i)
        v.push_back(v[static_cast<size_t>(i)] - Vec3(0, 1, 0));
    mesh->SetVertices(v);
    // The lower sheet is listed first, so taking the first triangle that was reached would give
    // the wrong answer.
    mesh->SetTriangles(std::vector<int>{4, 5, 6, 4, 6, 7, 0, 1, 2, 0, 2, 3});
    GameObject* go = GameObject::Create("sheets");
    go->AddComponent<MeshCollider>()->SetSharedMesh(mesh.get());
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vec3(0.3f, 5, 0.2f), 0.5f, Vec3(0, -1, 0), hit, 20.f));
    // The centre starts at y = 5 and stops one radius above the top sheet, so 5 - 0.5 = 4.5; the
    // lower sheet would give 5.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-2f);
    EXPECT_NEAR(hit.point.y, 0.f, 1e-2f);
    std::vector<RaycastHit> all = Physics::SphereCastAll(Vec3(0.3f, 5, 0.2f), 0.5f, Vec3(0, -1, 0), 20.f);
    ASSERT_EQ(all.size(), 1u);  // one collider, one hit
    EXPECT_NEAR(all[0].distance, 4.5f, 1e-2f);
}

namespace {
// A ball of mass 2 and radius 0.5 (inertia 0.2) with no gravity, free of the other cases' balls.
Rigidbody* FreeBall(float x) {
    GameObject* go = Ball("ball", Vec3(x, 0, 0), 0.5f);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->mass = 2.f;
    rb->useGravity = false;
    // Drag would take some of the spin away during the measured step and upset the exact ratios.
    rb->angularDrag = 0.f;
    return rb;
}
}  // namespace

TEST_F(PhysicsTest, TorqueAndOffCentreForceModes) {
    // The body's inverse inertia about y, from a unit torque impulse.
    Rigidbody* probe = FreeBall(-20.f);
    // A torque impulse of 1 yields a spin equal to the inverse inertia, about 1 / 0.2 = 5.
    // Measuring it spares the test from assuming the engine's exact value.
    probe->AddTorque(Vec3(0, 1, 0), ForceMode::Impulse);
    world.Step(0.02f);
    const float inv = probe->GetAngularVelocity().y;
    ASSERT_GT(inv, 0.f);
    struct Case {
        ForceMode mode;
        float spin;      // about y after one 0.02 s step, from a torque (0, 10, 0)
        float spinInv;   // ... plus this many times the inverse inertia
        float push;      // along z, from (0, 0, 1) applied 1 m along +x of the centre
        float twistInv;  // about y, from that same force, in inverse inertias
    };
    // The arm (1, 0, 0) crossed with the force (0, 0, 1) gives -1 about y. The two modes that
    // ignore mass scale the force by mass 2 first, so their twist doubles: -2, or -2 * 0.02 =
    // -0.04 over a step.
    const Case cases[] = {
        {ForceMode::Impulse, 0.f, 10.f, 0.5f, -1.f},
        {ForceMode::VelocityChange, 10.f, 0.f, 1.f, -2.f},
        {ForceMode::Force, 0.f, 0.2f, 0.01f, -0.02f},
        {ForceMode::Acceleration, 0.2f, 0.f, 0.02f, -0.04f},
    };
    float x = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* spun = FreeBall(x);
        Rigidbody* pushed = FreeBall(x + 5.f);
        spun->AddTorque(Vec3(0, 10, 0), c.mode);
        // The pushed ball stands at x + 5, so the point x + 6 gives the arm of 1 that the table
        // expects.
        pushed->AddForceAtPosition(Vec3(0, 0, 1), Vec3(x + 6.f, 0, 0), c.mode);
        x += 10.f;
        world.Step(0.02f);
        const float spin = c.spin + c.spinInv * inv;
        const float twist = c.twistInv * inv;
        // The tolerance is a thousandth of the expected value, since the cases range from about
        // 0.1 to about 50.
        EXPECT_NEAR(spun->GetAngularVelocity().y, spin, std::abs(spin) * 1e-3f);
        // A pure torque must turn the ball without moving it.
        EXPECT_NEAR(glm::length(spun->GetVelocity()), 0.f, 1e-5f);
        EXPECT_NEAR(pushed->GetVelocity().z, c.push, std::abs(c.push) * 1e-3f);
        EXPECT_NEAR(pushed->GetAngularVelocity().y, twist, std::abs(twist) * 1e-3f);
    }
    // Kinematic bodies take no torque either.
    Rigidbody* k = FreeBall(200.f);
    k->isKinematic = true;
    k->AddTorque(Vec3(0, 10, 0), ForceMode::VelocityChange);
    k->AddForceAtPosition(Vec3(0, 0, 1), Vec3(201, 0, 0), ForceMode::VelocityChange);
    world.Step(0.02f);
    EXPECT_EQ(k->GetAngularVelocity(), Vec3(0.f));
    EXPECT_EQ(k->GetTransform()->GetPosition(), Vec3(200, 0, 0));
}

TEST_F(PhysicsTest, DragTakesItsShareOfTheVelocityEachStep) {
    Rigidbody* rb = FreeBall(0.f);
    rb->drag = 5.f;          // keeps 1 - 0.02 * 5 = 0.9 a step
    rb->angularDrag = 10.f;  // keeps 0.8 a step
    // Runs while the ball is at rest, so drag has nothing to take yet. The speeds set afterwards
    // then go through exactly the three steps below.
    world.Step(0.02f);
    rb->SetVelocity(Vec3(10, 0, 0));
    rb->SetAngularVelocity(Vec3(0, 1, 0));
    world.RunFor(0.06f, 0.02f);
    // Three steps of drag leave 0.9 x 0.9 x 0.9 = 0.729 of the speed and 0.8 x 0.8 x 0.8 = 0.512
    // of the spin.
    EXPECT_NEAR(rb->GetVelocity().x, 10.f * 0.729f, 1e-2f);
    EXPECT_NEAR(rb->GetAngularVelocity().y, 0.512f, 1e-3f);
}

TEST_F(PhysicsTest, SleepStopsABodyUntilWokenAndKinematicBodiesNeverSleep) {
    Rigidbody* rb = FreeBall(0.f);
    world.Step(0.02f);
    rb->SetVelocity(Vec3(1, 0, 0));
    // The speed set just before is thrown away, so the body stands still and does not pick up
    // again by itself.
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(rb->GetVelocity(), Vec3(0.f));
    world.RunFor(0.1f, 0.02f);
    EXPECT_EQ(rb->GetTransform()->GetPosition(), Vec3(0.f));
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
    rb->Sleep();
    rb->SetAngularVelocity(Vec3(0, 1, 0));
    EXPECT_FALSE(rb->IsSleeping()) << "a spin wakes the body";
    rb->SetVelocity(Vec3(1, 0, 0));
    // A speed of 1 for 0.1 seconds covers about 0.1 units; the bound of 0.05 leaves room for
    // losses and still proves that it moves.
    world.RunFor(0.1f, 0.02f);
    EXPECT_GT(rb->GetTransform()->GetPosition().x, 0.05f);

    Rigidbody* k = FreeBall(50.f);
    k->isKinematic = true;
    world.Step(0.02f);
    // The request has no effect on a kinematic body.
    k->Sleep();
    EXPECT_FALSE(k->IsSleeping());
}
