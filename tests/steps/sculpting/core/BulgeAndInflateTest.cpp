// A joint's bend swelling a part (and its child kept at size), and a mesh pushed out along its normals.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "steps/sculpting/core/BuldgeDeformer.h"
#include "steps/sculpting/core/InflateMesh.h"

using engine::GameObject;
using engine::Vec3;

namespace {

struct Elbow {
    GameObject *shoulder, *joint, *hand, *muscle, *strap;
    BuldgeDeformer* bulge;
};

// A straight arm (180 degrees at the elbow); the muscle swells by 1 + bend / 90 on x, the others stay.
Elbow MakeElbow() {
    Elbow e;
    e.shoulder = GameObject::Create("Shoulder");
    e.joint = GameObject::Create("Elbow");
    e.hand = GameObject::Create("Hand");
    // The joint stays at the origin, so a shoulder at -1 and a hand at 1 lie on opposite sides of
    // it and make 180 degrees.
    e.shoulder->GetTransform()->SetPosition(Vec3(-1, 0, 0));
    e.hand->GetTransform()->SetPosition(Vec3(1, 0, 0));
    e.muscle = GameObject::Create("Muscle", e.joint->GetTransform());
    e.muscle->GetTransform()->SetLocalScale(Vec3(2.f, 1.f, 1.f));
    e.strap = GameObject::Create("Strap", e.muscle->GetTransform());
    e.strap->GetTransform()->SetLocalScale(Vec3(0.5f));
    GameObject* rig = GameObject::Create("Rig");
    // The object stays inactive while the fields are filled, so the component starts only once its
    // joints, curves and both parts' scales are in place. Started earlier, it would have no parts
    // to read the default scales from.
    rig->SetActive(false);
    e.bulge = rig->AddComponent<BuldgeDeformer>();
    e.bulge->center = e.joint->GetTransform();
    e.bulge->previous = e.shoulder->GetTransform();
    e.bulge->next = e.hand->GetTransform();
    e.bulge->applyBuldgeTo = e.muscle->GetTransform();
    e.bulge->removeBulgeFrom = e.strap->GetTransform();
    // Read by the angle at the joint: 3 at 0 degrees, 1 at 180, so a right angle gives 3 - 2 * 90
    // / 180 = 2. The y and z curves stay flat at 1.
    e.bulge->buldgeX = engine::AnimationCurve::Linear(0.f, 3.f, 180.f, 1.f);
    e.bulge->buldgeY = engine::AnimationCurve::Linear(0.f, 1.f, 180.f, 1.f);
    e.bulge->buldgeZ = engine::AnimationCurve::Linear(0.f, 1.f, 180.f, 1.f);
    rig->SetActive(true);  // the default scales are read here
    return e;
}

TEST(BuldgeDeformer, TheBendSwellsThePartAndItsChildKeepsItsSize) {
    engine::World world;
    Elbow e = MakeElbow();
    struct Case {
        Vec3 hand;
        float swell;  // the x curve at the bend
    };
    // Straight, a right angle, folded onto the shoulder, and the hand on the joint (no angle: 0).
    for (Case c : {Case{Vec3(1, 0, 0), 1.f}, Case{Vec3(0, 1, 0), 2.f}, Case{Vec3(-2, 0, 0), 3.f},
                   Case{Vec3(0, 0, 0), 3.f}}) {
        e.hand->GetTransform()->SetPosition(c.hand);
        world.RunFor(1.f / 60.f);
        EXPECT_NEAR(e.muscle->GetTransform()->GetLocalScale().x, 2.f * c.swell, 1e-3f) << c.swell;
        EXPECT_NEAR(e.muscle->GetTransform()->GetLocalScale().y, 1.f, 1e-5f);
        // The child is divided by the same factor its parent is multiplied by. At a right angle
        // the muscle is 2 * 2 = 4 and the strap 0.5 / 2 = 0.25, and their product is still 1.
        EXPECT_NEAR(e.strap->GetTransform()->GetLocalScale().x, 0.5f / c.swell, 1e-3f);
        EXPECT_NEAR(e.strap->GetTransform()->GetLossyScale().x, 1.f, 1e-3f) << "the strap keeps its size";
    }
}

TEST(BuldgeDeformer, AMissingJointOrCurveChangesNothingAndAZeroCurveNeverBlowsTheChildUp) {
    engine::World world;
    Elbow e = MakeElbow();
    e.hand->GetTransform()->SetPosition(Vec3(0, 1, 0));
    // The hand is already at a right angle, where the muscle would grow to 4, so an x of 2 shows
    // that the update was skipped.
    e.bulge->next = nullptr;
    world.RunFor(1.f / 60.f);
    EXPECT_FLOAT_EQ(e.muscle->GetTransform()->GetLocalScale().x, 2.f);
    e.bulge->next = e.hand->GetTransform();
    // One curve without keys stops the whole update: x stays at 2 as well, although its own curve
    // is still set.
    e.bulge->buldgeY = engine::AnimationCurve();
    world.RunFor(1.f / 60.f);
    EXPECT_FLOAT_EQ(e.muscle->GetTransform()->GetLocalScale().x, 2.f);

    // The muscle's y becomes 1 * 0 = 0. Dividing the strap's 0.5 by that would give infinity, so
    // on this axis the strap keeps its default.
    e.bulge->buldgeY = engine::AnimationCurve::Linear(0.f, 0.f, 180.f, 0.f);
    world.RunFor(1.f / 60.f);
    EXPECT_FLOAT_EQ(e.muscle->GetTransform()->GetLocalScale().y, 0.f);
    EXPECT_FLOAT_EQ(e.strap->GetTransform()->GetLocalScale().y, 0.5f)
        << "a flattened part leaves its child alone";
}

TEST(InflateMesh, VerticesMoveOutAlongTheirNormalsOnTheSharedMesh) {
    engine::World world;
    GameObject* go = GameObject::Create("Ball");
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices({Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)});
    mesh->SetNormals({Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)});
    mesh->SetTriangles({0, 1, 2});
    // The filter shares the mesh and doesn't copy it, so the moved vertices can be read back
    // through the local pointer.
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    auto* inflate = go->AddComponent<InflateMesh>();
    inflate->amount = 0.25f;
    ASSERT_TRUE(inflate->Inflate());
    // 1 + 0.25 * 1 = 1.25 along the normal. The third vertex has its normal on z, so its x has to
    // stay 0.
    EXPECT_NEAR(mesh->GetVertices()[0].x, 1.25f, 1e-6f);
    EXPECT_NEAR(mesh->GetVertices()[1].y, 1.25f, 1e-6f);
    EXPECT_NEAR(mesh->GetVertices()[2].x, 0.f, 1e-6f);

    engine::Log::Capture log;
    // This object has neither a filter nor a skinned renderer, so there is no mesh to work on: the
    // call returns false and logs the reason.
    auto* bare = GameObject::Create("Empty")->AddComponent<InflateMesh>();
    EXPECT_FALSE(bare->Inflate());
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "no mesh filter or skinned mesh renderer"));
}

}  // namespace
