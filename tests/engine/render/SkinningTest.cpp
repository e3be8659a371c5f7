#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace engine;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A vertical strip of three vertex pairs at y = 0, 1, 2 on two bones: the root at y = 0 and the
// elbow at y = 1. The bottom pair follows the root, the top pair the elbow, the middle pair half each.
class TwoBoneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        mesh = std::make_shared<Mesh>("strip");
        mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}, {1, 2, 0}});
        mesh->SetNormals(std::vector<Vec3>(6, Vec3(0, 0, -1)));
        mesh->SetTriangles(std::vector<int>{0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5});
        BoneWeight root, elbow, half;
        root.weight0 = 1;
        elbow.boneIndex0 = 1;
        elbow.weight0 = 1;
        half.boneIndex1 = 1;
        half.weight0 = half.weight1 = 0.5f;
        mesh->SetBoneWeights({root, root, half, half, elbow, elbow});
        // Bind poses: world-to-bone at rest.
        mesh->SetBindPoses({Mat4(1.f), glm::translate(Mat4(1.f), Vec3(0, -1, 0))});

        GameObject* body = GameObject::Create("Body");
        rootBone = GameObject::Create("Root", body->GetTransform())->GetTransform();
        elbowBone = GameObject::Create("Elbow", rootBone)->GetTransform();
        elbowBone->SetLocalPosition(Vec3(0, 1, 0));
        smr = body->AddComponent<SkinnedMeshRenderer>();
        smr->SetSharedMesh(mesh);
        smr->SetBones({rootBone, elbowBone});
    }
    World world;
    std::shared_ptr<Mesh> mesh;
    Transform* rootBone = nullptr;
    Transform* elbowBone = nullptr;
    SkinnedMeshRenderer* smr = nullptr;
};

}  // namespace

TEST_F(TwoBoneFixture, RestPoseBakesToTheSourceMesh) {
    Mesh baked;
    smr->BakeMesh(baked);
    ASSERT_EQ(baked.GetVertexCount(), 6);
    for (int i = 0; i < 6; ++i)
        ExpectNear(baked.GetVertices()[i], mesh->GetVertices()[i]);
    EXPECT_EQ(baked.GetTriangles(), mesh->GetTriangles());
    EXPECT_TRUE(baked.GetBoneWeights().empty());
}

TEST_F(TwoBoneFixture, BendingTheElbowMovesTheTopAndHalfTheMiddle) {
    elbowBone->SetLocalRotation(Quaternion::Euler(Vec3(0, 0, 90)));  // the upper part turns about Z
    Mesh baked;
    smr->BakeMesh(baked);
    const auto& v = baked.GetVertices();
    ExpectNear(v[0], Vec3(0, 0, 0));
    ExpectNear(v[1], Vec3(1, 0, 0));
    // Top pair: (0,2) and (1,2) rotate 90 degrees about the elbow at (0,1).
    const Mat4 elbowWorld = elbowBone->GetLocalToWorldMatrix();
    ExpectNear(v[4], Vec3(elbowWorld * Vec4(0, 1, 0, 1)));
    ExpectNear(v[5], Vec3(elbowWorld * Vec4(1, 1, 0, 1)));
    // Middle pair: the average of the two bones' placements (linear blend).
    ExpectNear(v[3], (Vec3(1, 1, 0) + Vec3(elbowWorld * Vec4(1, 0, 0, 1))) * 0.5f);
    // Normals stay unit length and turn with the rotation (about Z they keep pointing at -Z).
    for (const Vec3& n : baked.GetNormals())
        ExpectNear(n, Vec3(0, 0, -1));
}

TEST_F(TwoBoneFixture, BakeIsInTheRendererLocalSpace) {
    smr->GetTransform()->SetPosition(Vec3(5, 0, 0));  // bones move along with the body
    Mesh baked;
    smr->BakeMesh(baked);
    ExpectNear(baked.GetVertices()[5], Vec3(1, 2, 0));
    // A bone moved on its own shows.
    rootBone->SetLocalPosition(Vec3(0, 0, 3));
    smr->BakeMesh(baked);
    ExpectNear(baked.GetVertices()[0], Vec3(0, 0, 3));
    ExpectNear(baked.GetVertices()[5], Vec3(1, 2, 3));
}

TEST_F(TwoBoneFixture, BlendShapeWeightsAreReadAgainstFrameWeights) {
    ASSERT_TRUE(mesh->AddBlendShapeFrame("push", 100.f, std::vector<Vec3>(6, Vec3(0, 0, 1))));
    // A second shape whose only frame sits at weight 1 (an importer's 0..1 scale).
    ASSERT_TRUE(mesh->AddBlendShapeFrame("lift", 1.f, std::vector<Vec3>(6, Vec3(0, 2, 0))));
    const int push = mesh->GetBlendShapeIndex("push");
    const int lift = mesh->GetBlendShapeIndex("lift");
    struct Case {
        float pushW, liftW;
        Vec3 expected;  // vertex 0
    };
    const Case cases[] = {
        {0, 0, {0, 0, 0}}, {100, 0, {0, 0, 1}},  {50, 0, {0, 0, 0.5f}},
        {0, 1, {0, 2, 0}}, {0, 0.5f, {0, 1, 0}}, {100, 1, {0, 2, 1}},
    };
    for (const Case& c : cases) {
        smr->SetBlendShapeWeight(push, c.pushW);
        smr->SetBlendShapeWeight(lift, c.liftW);
        EXPECT_EQ(smr->GetBlendShapeWeight(push), c.pushW);
        Mesh baked;
        smr->BakeMesh(baked);
        ExpectNear(baked.GetVertices()[0], c.expected);
    }
    smr->SetBlendShapeWeight(7, 100);  // no such shape: ignored
    EXPECT_EQ(smr->GetBlendShapeWeight(7), 0.f);
}

TEST_F(TwoBoneFixture, FramesInBetweenAreBlended) {
    Mesh plain;
    plain.SetVertices({{0, 0, 0}});
    ASSERT_TRUE(plain.AddBlendShapeFrame("s", 50.f, {Vec3(1, 0, 0)}));
    ASSERT_TRUE(plain.AddBlendShapeFrame("s", 100.f, {Vec3(1, 4, 0)}));
    GameObject* g = GameObject::Create("Plain");
    auto* r = g->AddComponent<SkinnedMeshRenderer>();
    auto shared = std::make_shared<Mesh>();
    shared->CopyFrom(plain);
    r->SetSharedMesh(shared);
    struct Case {
        float w;
        Vec3 expected;
    };
    for (const Case& c :
         {Case{25, {0.5f, 0, 0}}, Case{50, {1, 0, 0}}, Case{75, {1, 2, 0}}, Case{100, {1, 4, 0}}}) {
        r->SetBlendShapeWeight(0, c.w);
        Mesh baked;
        r->BakeMesh(baked);
        ExpectNear(baked.GetVertices()[0], c.expected);
    }
}

TEST_F(TwoBoneFixture, DrawMeshRefreshesInPlaceAndOnlyWhenPosed) {
    EXPECT_NE(smr->GetDrawMesh(), mesh.get());  // bones present: a baked copy is drawn
    const Mesh* first = smr->GetDrawMesh();
    const uint64_t layout = first->GetLayoutVersion();
    elbowBone->SetLocalRotation(Quaternion::Euler(Vec3(0, 0, 45)));
    const Mesh* second = smr->GetDrawMesh();
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->GetLayoutVersion(), layout);  // same buffers, new positions
    smr->SetBones({});
    EXPECT_EQ(smr->GetDrawMesh(), mesh.get());
}

// Without bones a blend shape alone moves the normals and tangents too, and the baked copy keeps the
// colours and every sub-mesh of its source.
TEST_F(TwoBoneFixture, BlendShapeDeltasReachNormalsAndTangentsOfACompleteCopy) {
    auto source = std::make_shared<Mesh>("shape");
    source->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    source->SetNormals(std::vector<Vec3>(3, Vec3(0, 0, -1)));
    source->SetTangents(std::vector<Vec4>(3, Vec4(1, 0, 0, 1)));
    source->SetColors32(std::vector<Color32>(3, Color32(10, 20, 30, 40)));
    source->SetSubMeshCount(2);
    source->SetTriangles(std::vector<int>{0, 1, 2}, 0, false);
    source->SetTriangles(std::vector<int>{0, 2, 1}, 1, false);
    ASSERT_TRUE(source->AddBlendShapeFrame("bulge", 100.f, std::vector<Vec3>(3, Vec3(0, 1, 0)),
                                           std::vector<Vec3>(3, Vec3(0, 1, 0)),
                                           std::vector<Vec3>(3, Vec3(0, 0, 2))));
    auto* r = GameObject::Create("Shape")->AddComponent<SkinnedMeshRenderer>();
    r->SetSharedMesh(source);
    r->SetBlendShapeWeight(0, 50.f);
    Mesh baked;
    r->BakeMesh(baked);
    ASSERT_EQ(baked.GetVertexCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectNear(baked.GetVertices()[static_cast<size_t>(i)],
                   source->GetVertices()[static_cast<size_t>(i)] + Vec3(0, 0.5f, 0));
        ExpectNear(baked.GetNormals()[static_cast<size_t>(i)], glm::normalize(Vec3(0, 0.5f, -1)));
        const Vec4 t = baked.GetTangents()[static_cast<size_t>(i)];
        ExpectNear(Vec3(t), Vec3(1, 0, 1));
        EXPECT_EQ(t.w, 1.f);
    }
    EXPECT_EQ(baked.GetColors32(), source->GetColors32());
    ASSERT_EQ(baked.GetSubMeshCount(), 2);
    EXPECT_EQ(baked.GetTriangles(1), (std::vector<int>{0, 2, 1}));
}
