// Cutting an object in two: which meshes each half keeps, the halves' bodies, and one cut per frame.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "steps/decorating/splitter/Splitable.h"

using engine::Vec3;
using MeshSplitting::Splitable;

namespace {

// A null parent makes the object a root. The caller keeps the raw pointer, while the mesh is moved
// into the filter.
engine::GameObject* Shown(const char* name, std::shared_ptr<engine::Mesh> mesh, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>();
    return go;
}

// A cutter whose plane runs through `at` facing up.
engine::Transform* Cutter(Vec3 at) {
    // The rotation is left at its default, so the plane faces +y and the height of `at` alone
    // decides where the cut falls.
    engine::Transform* t = engine::GameObject::Create("Cutter")->GetTransform();
    t->SetPosition(at);
    return t;
}

// Half 0 lies on the side the plane's normal points to, half 1 on the other. Ask for it only after
// the frames that carry out the cut have run, and check it for null.
engine::GameObject* UpperOf(Splitable* s) {
    return s->GetHalf(0);
}

}  // namespace

// The body spans y -0.5 to 0.5, so the plane at 0.1 goes through it. The hat spans 1.9 to 2.1 and
// is missed, which covers both the cut child and the whole child in one split.
TEST(SplitableTest, ACutThroughOneChildLeavesTheOthersOnTheirOwnSide) {
    engine::World world;
    engine::GameObject* root = engine::GameObject::Create("Toy");
    auto* split = root->AddComponent<Splitable>();
    Shown("Body", engine::Primitives::Cube(Vec3(1)), root->GetTransform());
    engine::GameObject* hat = Shown("Hat", engine::Primitives::Cube(Vec3(0.2f)), root->GetTransform());
    hat->GetTransform()->SetLocalPosition(Vec3(0, 2, 0));
    split->Split(Cutter(Vec3(0, 0.1f, 0)));
    // Split only requests the cut; the halves are there to inspect once frames have run.
    world.RunFrames(2);
    engine::GameObject* upper = UpperOf(split);
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(split->GetHalf(1), root) << "the object itself is the lower half";
    EXPECT_EQ(upper->GetName(), "Toy");
    // The body is cut in both halves; the hat, wholly above, stays only in the upper one.
    for (engine::GameObject* half : {upper, root}) {
        engine::Transform* body = half->GetTransform()->Find("Body");
        ASSERT_NE(body, nullptr);
        // The new face sits on the plane, so the upper body's lowest point and the lower body's
        // highest point are both 0.1. Bounds are in the mesh's own space, which matches the world
        // here because neither the root nor the body was moved.
        const engine::Bounds b = body->GetComponent<engine::MeshFilter>()->GetSharedMesh()->GetBounds();
        if (half == upper)
            EXPECT_NEAR(b.Min().y, 0.1f, 1e-4f);
        else
            EXPECT_NEAR(b.Max().y, 0.1f, 1e-4f);
    }
    EXPECT_NE(upper->GetTransform()->Find("Hat")->GetComponent<engine::MeshFilter>(), nullptr);
    // The lower half keeps its Hat child as an object and loses just the filter and renderer. Find
    // must therefore still succeed on the root, and code that looks children up by name goes on
    // working after a cut.
    EXPECT_EQ(root->GetTransform()->Find("Hat")->GetComponent<engine::MeshFilter>(), nullptr);
    EXPECT_EQ(root->GetTransform()->Find("Hat")->GetComponent<engine::MeshRenderer>(), nullptr);
}

TEST(SplitableTest, TheHalvesShareTheMassByVolumeAndArePushedApart) {
    struct Case {
        Vec3 size;
        float cutY;
        float upperShare;
    };
    // A flat plate has no volume: its mass still goes by the part of it on each side.
    const Case cases[] = {{Vec3(1, 1, 1), 0.25f, 0.25f}, {Vec3(1, 1, 0), 0.25f, 0.25f}};
    for (const Case& c : cases) {
        engine::World world;
        engine::GameObject* root = Shown("Block", engine::Primitives::Cube(c.size), nullptr);
        auto* rb = root->AddComponent<engine::Rigidbody>();
        rb->SetMass(8.f);
        // With gravity off, the signs of the velocities checked below can come from the push
        // alone. The setting must also carry over to the new upper body.
        rb->SetUseGravity(false);
        auto* split = root->AddComponent<Splitable>();
        split->SplitForce = 2.f;
        split->Split(Cutter(Vec3(0, c.cutY, 0)));
        world.RunFrames(2);
        engine::GameObject* upper = UpperOf(split);
        ASSERT_NE(upper, nullptr) << c.size.z;
        auto* up = upper->GetComponent<engine::Rigidbody>();
        EXPECT_NEAR(up->GetMass(), 8.f * c.upperShare, 1e-3f) << c.size.z;
        EXPECT_NEAR(root->GetComponent<engine::Rigidbody>()->GetMass(), 8.f * (1 - c.upperShare), 1e-3f);
        EXPECT_FALSE(up->GetUseGravity());
        // The push shows in the velocities after further frames, so they are read later than the
        // masses.
        world.RunFrames(2);
        EXPECT_GT(up->GetVelocity().y, 0.f) << "pushed along the plane's normal";
        EXPECT_LT(root->GetComponent<engine::Rigidbody>()->GetVelocity().y, 0.f);
    }
}

// No Rigidbody on the source means none on either half, so a cut does not make a static object
// start to fall. The collider is still passed on to both halves.
TEST(SplitableTest, WithoutABodyTheHalvesGetNoneAndAFineConvexColliderIsNotConvex) {
    engine::World world;
    engine::GameObject* root = Shown("Ball", engine::Primitives::UVSphere(0.5f, 32, 16), nullptr);
    root->AddComponent<engine::MeshCollider>();
    auto* split = root->AddComponent<Splitable>();
    // This asks for convex colliders; the halves are too detailed for that, so the request gives
    // way to the triangle limit.
    split->Convex = true;
    split->Split(Cutter(Vec3(0)));
    world.RunFrames(2);
    ASSERT_NE(UpperOf(split), nullptr);
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* half = split->GetHalf(i);
        EXPECT_EQ(half->GetComponent<engine::Rigidbody>(), nullptr);
        auto* mc = half->GetComponent<engine::MeshCollider>();
        const engine::Mesh* shown = half->GetComponent<engine::MeshFilter>()->GetSharedMesh();
        // Guards the test itself: were the sphere made coarser, the halves would fit the limit and
        // the next check would no longer exercise the fallback. The limit counts indices, three to
        // a triangle.
        EXPECT_GT(shown->GetIndices().size(), Splitable::kMaxConvexIndices);
        EXPECT_FALSE(mc->convex) << "over 255 triangles";
    }
}

TEST(SplitableTest, TwoCutsInOneFrameCutOnceByTheFirstPlane) {
    engine::World world;
    engine::GameObject* root = Shown("Block", engine::Primitives::Cube(Vec3(1)), nullptr);
    auto* split = root->AddComponent<Splitable>();
    split->Split(Cutter(Vec3(0, 0.2f, 0)));
    // This second request comes while the first is still pending and has to be dropped. Had it
    // been carried out instead, the lower half would end at -0.3 rather than 0.2.
    split->Split(Cutter(Vec3(0, -0.3f, 0)));
    EXPECT_TRUE(split->IsSplitting());
    world.RunFrames(2);
    // The pending state clears once the cut is done, which lets the same object accept another
    // Split below.
    EXPECT_FALSE(split->IsSplitting());
    const engine::Bounds b = root->GetComponent<engine::MeshFilter>()->GetSharedMesh()->GetBounds();
    EXPECT_NEAR(b.Max().y, 0.2f, 1e-4f);
    // A plane that misses the block makes nothing new.
    engine::GameObject* before = UpperOf(split);
    // The root now ends at y = 0.2, far under this plane. A miss leaves the earlier upper half in
    // place, so GetHalf(0) still returns the old pointer and not null.
    split->Split(Cutter(Vec3(0, 5, 0)));
    world.RunFrames(2);
    EXPECT_EQ(UpperOf(split), before);
}

// Sharing is judged by pointer, not by content: a copy with the same name and colours still counts
// as a different material.
TEST(SplitableTest, HalvesShareTheirMaterialsUnlessBatchingIsForcedOff) {
    for (const bool noBatching : {false, true}) {
        engine::World world;
        engine::GameObject* root = Shown("Block", engine::Primitives::Cube(Vec3(1)), nullptr);
        auto material = std::make_shared<engine::Material>("Paint");
        root->GetComponent<engine::MeshRenderer>()->SetSharedMaterials({material});
        auto* split = root->AddComponent<Splitable>();
        split->ForceNoBatching = noBatching;
        split->Split(Cutter(Vec3(0)));
        world.RunFrames(2);
        ASSERT_NE(UpperOf(split), nullptr);
        for (int i = 0; i < 2; ++i) {
            engine::Material* m =
                split->GetHalf(i)->GetComponent<engine::MeshRenderer>()->GetSharedMaterials()[0];
            // With the flag off both halves must hold the very material that was assigned; with it
            // on neither may, and that includes the root, which had the original before the cut.
            EXPECT_EQ(m == material.get(), !noBatching) << noBatching << " half " << i;
        }
    }
}
