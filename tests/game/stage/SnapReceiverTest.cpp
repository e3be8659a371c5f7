#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "game/stage/SnapReceiver.h"
#include "game/stage/SnapsMeshMover.h"

using namespace engine;

namespace {
SnapReceiver* Receiver(const std::string& tag, Vec3 pos = Vec3(0)) {
    GameObject* go = GameObject::Create("Receiver");
    go->GetTransform()->SetPosition(pos);
    auto* r = go->AddComponent<SnapReceiver>();
    r->snapTag = tag;
    return r;
}
GameObject* Item(const std::string& tag) {
    GameObject* go = GameObject::Create("Item");
    if (!tag.empty()) go->SetTag(tag);
    return go;
}
}  // namespace

TEST(SnapReceiverTest, AcceptsByTagAndOnlyWhenFree) {
    World world;
    SnapReceiver* any = Receiver("");
    SnapReceiver* ear = Receiver("Ear");
    GameObject* a = Item("Ear");
    GameObject* b = Item("Eye");
    EXPECT_TRUE(any->canAccept(b, false));
    EXPECT_TRUE(ear->canAccept(a, false));
    EXPECT_FALSE(ear->canAccept(b, false));
    EXPECT_FALSE(ear->canAccept(nullptr, true));
    ear->Snap(a, false);
    EXPECT_TRUE(ear->isTaken());
    EXPECT_FALSE(ear->canAccept(Item("Ear"), false));
    EXPECT_TRUE(ear->canAccept(Item("Ear"), true));
    // A second snap is ignored, also with another object.
    GameObject* c = Item("Ear");
    ear->Snap(c, false);
    EXPECT_EQ(ear->GetTakenBy(), a);
    ear->Release();
    EXPECT_FALSE(ear->isTaken());
}

TEST(SnapReceiverTest, ZeroDurationPlacesInTheFirstFrameAndRaisesEndOnce) {
    World world;
    SnapReceiver* r = Receiver("", Vec3(1, 2, 3));
    r->snapDuration = 0.f;
    r->positionOffset = Vec3(0, 1, 0);
    int ends = 0;
    r->OnEndBlending.Add([&](SnapReceiver*) { ++ends; });
    GameObject* item = Item("");
    r->Snap(item, true);
    EXPECT_EQ(item->GetTransform()->GetParent(), r->GetTransform());
    world.Step(1.f / 60.f);
    EXPECT_NEAR(glm::length(item->GetTransform()->GetPosition() - Vec3(1, 3, 3)), 0.f, 1e-5f);
    world.RunFrames(3);
    EXPECT_EQ(ends, 1);
}

TEST(SnapReceiverTest, ScaleOffsetBlendsOnlyWhenApplied) {
    for (bool apply : {true, false}) {
        World world;
        SnapReceiver* r = Receiver("");
        r->scaleOffset = Vec3(2.f);
        r->applyScaleOffset = apply;
        GameObject* item = Item("");
        r->Snap(item, false);
        world.RunFor(0.1f);
        const float mid = item->GetTransform()->GetLocalScale().x;
        world.RunFor(0.3f);
        EXPECT_FLOAT_EQ(item->GetTransform()->GetLocalScale().x, apply ? 2.f : 1.f);
        if (apply) {
            EXPECT_GT(mid, 1.f);
        }
    }
}

TEST(SnapReceiverTest, FindByTagInHierarchyOrderIncludingInactive) {
    World world;
    GameObject* root = GameObject::Create("Root");
    for (const char* t : {"Ear", "Nose", "Ear"}) {
        GameObject* c = GameObject::Create(t, root->GetTransform());
        c->AddComponent<SnapReceiver>()->snapTag = t;
    }
    root->GetTransform()->GetChild(2)->GetGameObject()->SetActive(false);
    auto ears = SnapReceiver::FindSnapReceivers(root, "Ear");
    ASSERT_EQ(ears.size(), 2u);
    EXPECT_EQ(ears[0]->GetTransform(), root->GetTransform()->GetChild(0));
    EXPECT_TRUE(SnapReceiver::FindSnapReceivers(root, "").empty());
    EXPECT_TRUE(SnapReceiver::FindSnapReceivers(nullptr, "Ear").empty());
}

TEST(SnapReceiverTest, MeshMoverCaptureThenRestoreKeepsEveryTransformAndFollowsADeformation) {
    World world;
    auto mesh = Primitives::IcoSphere(0.5f, 2);
    GameObject* piece = GameObject::Create("Piece");
    piece->GetTransform()->SetPosition(Vec3(1, 0, 0));
    piece->GetTransform()->SetLocalScale(Vec3(2.f));
    GameObject* socket = GameObject::Create("Socket", piece->GetTransform());
    socket->GetTransform()->SetPosition(Vec3(1, 1.1f, 0));
    socket->AddComponent<SnapReceiver>();
    GameObject* all = GameObject::Create("All");
    GameObject* hat = GameObject::Create("Hat", all->GetTransform());
    hat->GetTransform()->SetPosition(Vec3(2.2f, 0, 0));
    auto caps = SnapsMeshMover::CaptureAll(piece, all, mesh.get(), piece->GetTransform());
    ASSERT_EQ(caps.size(), 2u);
    SnapsMeshMover::RestoreAll(caps, mesh.get(), piece->GetTransform());
    EXPECT_NEAR(glm::length(socket->GetTransform()->GetPosition() - Vec3(1, 1.1f, 0)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::length(hat->GetTransform()->GetPosition() - Vec3(2.2f, 0, 0)), 0.f, 1e-5f);
    // Push every vertex out by 10 %: the socket moves out with its vertex.
    std::vector<Vec3> v = mesh->GetVertices();
    const Vec3 before = v[caps[0].vertexIndex];
    for (Vec3& p : v)
        p *= 1.1f;
    SnapsMeshMover::RestoreAll(caps, v, piece->GetTransform());
    const Vec3 moved = piece->GetTransform()->TransformVector(v[caps[0].vertexIndex] - before);
    EXPECT_NEAR(glm::length(socket->GetTransform()->GetPosition() - (Vec3(1, 1.1f, 0) + moved)), 0.f, 1e-4f);
    EXPECT_TRUE(SnapsMeshMover::CaptureAll(piece, all, nullptr, piece->GetTransform()).empty());
    EXPECT_EQ(SnapsMeshMover::GetClosestVertex(Vec3(0), {}), 0);
}
