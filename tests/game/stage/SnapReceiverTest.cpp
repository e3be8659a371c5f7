/*
 * Checks how a receiver takes an object: what it accepts, how the object blends to its place as
 * the world is stepped, and when the end event and the repair hook run. It also checks that
 * sockets and loose pieces keep their place on a mesh that is captured, deformed and restored.
 * Each test builds its own World before it creates objects, and the blend moves on only when that
 * world is stepped. The later tests also work through static state, such as the hook and the
 * feature switches, which outlives the World and has to be put back by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "game/stage/SnapReceiver.h"
#include "game/stage/SnapsMeshMover.h"

using namespace engine;

namespace {
// An empty tag makes a receiver that takes any object: below, the one made with "" accepts an item
// tagged "Eye".
SnapReceiver* Receiver(const std::string& tag, Vec3 pos = Vec3(0)) {
    GameObject* go = GameObject::Create("Receiver");
    go->GetTransform()->SetPosition(pos);
    auto* r = go->AddComponent<SnapReceiver>();
    r->snapTag = tag;
    return r;
}
// An empty tag leaves the item with the tag it was created with, for the tests whose receiver does
// not ask for one.
GameObject* MakeItem(const std::string& tag) {
    GameObject* go = GameObject::Create("Item");
    if (!tag.empty()) go->SetTag(tag);
    return go;
}
}  // namespace

TEST(SnapReceiverTest, AcceptsByTagAndOnlyWhenFree) {
    World world;
    SnapReceiver* any = Receiver("");
    SnapReceiver* ear = Receiver("Ear");
    GameObject* a = MakeItem("Ear");
    GameObject* b = MakeItem("Eye");
    EXPECT_TRUE(any->canAccept(b, false));
    EXPECT_TRUE(ear->canAccept(a, false));
    EXPECT_FALSE(ear->canAccept(b, false));
    // A null object is refused even when the second argument is true.
    EXPECT_FALSE(ear->canAccept(nullptr, true));
    ear->Snap(b, false);  // an eye never goes into an ear's socket
    EXPECT_FALSE(ear->isTaken());
    ear->Snap(a, false);
    EXPECT_TRUE(ear->isTaken());
    EXPECT_FALSE(ear->canAccept(MakeItem("Ear"), false));
    // The second argument makes canAccept pass over the fact that the receiver is taken. Snap
    // still keeps the first object, so a true answer here does not mean that a snap would replace
    // it.
    EXPECT_TRUE(ear->canAccept(MakeItem("Ear"), true));
    // A second snap is ignored, also with another object.
    GameObject* c = MakeItem("Ear");
    ear->Snap(c, false);
    EXPECT_EQ(ear->GetTakenBy(), a);
    ear->Release();
    EXPECT_FALSE(ear->isTaken());
}

TEST(SnapReceiverTest, ZeroDurationPlacesInTheFirstFrameAndRaisesEndOnce) {
    World world;
    SnapReceiver* r = Receiver("", Vec3(1, 2, 3));
    r->snapDuration = 0.f;
    // The target is the receiver's position plus the offset, (1, 2, 3) + (0, 1, 0) = (1, 3, 3).
    r->positionOffset = Vec3(0, 1, 0);
    int ends = 0;
    r->OnEndBlending.Add([&](SnapReceiver*) { ++ends; });
    GameObject* item = MakeItem("");
    r->Snap(item, true);
    // The item becomes a child of the receiver within Snap itself, before any frame has run.
    EXPECT_EQ(item->GetTransform()->GetParent(), r->GetTransform());
    world.Step(1.f / 60.f);
    EXPECT_NEAR(glm::length(item->GetTransform()->GetPosition() - Vec3(1, 3, 3)), 0.f, 1e-5f);
    // Further frames would raise the event again if the blend did not stop once it had ended.
    world.RunFrames(3);
    EXPECT_EQ(ends, 1);
}

TEST(SnapReceiverTest, ScaleOffsetBlendsOnlyWhenApplied) {
    for (bool apply : {true, false}) {
        World world;
        SnapReceiver* r = Receiver("");
        r->scaleOffset = Vec3(2.f);
        r->applyScaleOffset = apply;
        GameObject* item = MakeItem("");
        r->Snap(item, false);
        // At 0.1 seconds the default blend is still under way, and after 0.3 more it is over. The
        // scale then stands at 2 when the offset is applied and at the item's own 1 when it is
        // not.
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
    // Child 2 is the second "Ear". Switched off, it must still be found, so the search gives two
    // results.
    root->GetTransform()->GetChild(2)->GetGameObject()->SetActive(false);
    auto ears = SnapReceiver::FindSnapReceivers(root, "Ear");
    ASSERT_EQ(ears.size(), 2u);
    EXPECT_EQ(ears[0]->GetTransform(), root->GetTransform()->GetChild(0));
    // An empty tag finds nothing here, unlike an empty snapTag, which accepts everything.
    EXPECT_TRUE(SnapReceiver::FindSnapReceivers(root, "").empty());
    EXPECT_TRUE(SnapReceiver::FindSnapReceivers(nullptr, "Ear").empty());
}

TEST(SnapReceiverTest, MeshMoverCaptureThenRestoreKeepsEveryTransformAndFollowsADeformation) {
    World world;
    auto mesh = Primitives::IcoSphere(0.5f, 2);
    GameObject* piece = GameObject::Create("Piece");
    piece->GetTransform()->SetPosition(Vec3(1, 0, 0));
    // The scale of 2 makes the sphere's radius of 0.5 a radius of 1 in the world, around (1, 0,
    // 0). The socket then floats 0.1 above the top and the hat 0.2 off the side.
    piece->GetTransform()->SetLocalScale(Vec3(2.f));
    GameObject* socket = GameObject::Create("Socket", piece->GetTransform());
    socket->GetTransform()->SetPosition(Vec3(1, 1.1f, 0));
    socket->AddComponent<SnapReceiver>();
    GameObject* all = GameObject::Create("All");
    GameObject* hat = GameObject::Create("Hat", all->GetTransform());
    hat->GetTransform()->SetPosition(Vec3(2.2f, 0, 0));
    // Two captures come back: the receiver below the piece and the hat below the other root. The
    // checks on the socket further down rely on it being the first.
    auto caps = SnapsMeshMover::CaptureAll(piece, all, mesh.get(), piece->GetTransform());
    ASSERT_EQ(caps.size(), 2u);
    // Restoring on the unchanged mesh has to be a round trip: neither object may drift.
    SnapsMeshMover::RestoreAll(caps, mesh.get(), piece->GetTransform());
    EXPECT_NEAR(glm::length(socket->GetTransform()->GetPosition() - Vec3(1, 1.1f, 0)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::length(hat->GetTransform()->GetPosition() - Vec3(2.2f, 0, 0)), 0.f, 1e-5f);
    // Push every vertex out by 10 %: the socket moves out with its vertex.
    std::vector<Vec3> v = mesh->GetVertices();
    // Copied before the loop, which changes the vertices in place.
    const Vec3 before = v[caps[0].vertexIndex];
    for (Vec3& p : v)
        p *= 1.1f;
    // This overload takes the vertices directly, so the mesh itself stays as it was.
    SnapsMeshMover::RestoreAll(caps, v, piece->GetTransform());
    // The difference is a direction and not a point, so the piece's position must not be added. A
    // vertex 0.5 from the centre moves 0.05 in mesh space, which the scale of 2 makes 0.1 in the
    // world.
    const Vec3 moved = piece->GetTransform()->TransformVector(v[caps[0].vertexIndex] - before);
    EXPECT_NEAR(glm::length(socket->GetTransform()->GetPosition() - (Vec3(1, 1.1f, 0) + moved)), 0.f, 1e-4f);
    EXPECT_TRUE(SnapsMeshMover::CaptureAll(piece, all, nullptr, piece->GetTransform()).empty());
    // With no vertices the result is 0, which is no valid index into the empty list; a caller has
    // to check for that itself.
    EXPECT_EQ(SnapsMeshMover::GetClosestVertex(Vec3(0), {}), 0);
}

TEST(SnapReceiverTest, TargetRotationPutsTheOffsetOnTheLeftAndTheBlendEasesOut) {
    World world;
    SnapReceiver* r = Receiver("", Vec3(0));
    r->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0));
    r->rotationOffset = Vec3(90, 0, 0);
    const Quat expected = Quaternion::Euler(90, 0, 0) * Quaternion::Euler(0, 90, 0);
    // Guards the test itself: if both orders of multiplication gave nearly the same rotation, the
    // next check could not tell them apart.
    ASSERT_GT(Quaternion::Angle(expected, Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0)), 10.f);
    EXPECT_LT(Quaternion::Angle(r->GetTargetRotation(), expected), 1e-3f);

    // Ease-out quadratic: at half the duration the object has come three quarters of the way.
    r->snapDuration = 1.f;
    // The receiver is turned by 90 degrees about y, yet the object ends at x = 4: the position
    // offset follows the world's axes and not the receiver's.
    r->positionOffset = Vec3(4, 0, 0);
    r->applyScaleOffset = false;
    GameObject* item = MakeItem("");
    item->GetTransform()->SetPosition(Vec3(-2, 0, 0));  // it comes 6 along x
    struct Sample {
        float at, x;
    };
    r->Snap(item, false);
    float now = 0.f;
    // The share covered is 1 - (1 - t)^2. At 0.25 it is 0.4375, so x = -2 + 6 * 0.4375 = 0.625; at
    // 0.5 it is 0.75, so x = 2.5; at 1 the object is at 4.
    for (Sample s :
         {Sample{0.25f, -2.f + 6.f * (1.f - 0.75f * 0.75f)}, Sample{0.5f, 2.5f}, Sample{1.f, 4.f}}) {
        // Runs only the time since the last sample. Steps of 0.125 divide each stretch evenly and
        // are exact in binary, so the blend is read at the very times listed.
        world.RunFor(s.at - now, 0.125f);
        now = s.at;
        EXPECT_NEAR(item->GetTransform()->GetPosition().x, s.x, 1e-3f) << s.at;
    }
    EXPECT_LT(Quaternion::Angle(item->GetTransform()->GetRotation(), expected), 1e-2f);
}

TEST(SnapReceiverTest, EverySnapCallsTheRepairHookOnceHeld) {
    World world;
    SnapReceiver* r = Receiver("Ear");
    std::vector<bool> heldWhenCalled;
    // The hook is static and its replacement holds references to locals, so the old one has to be
    // back before the test returns.
    auto saved = SnapReceiver::ResetModelPosition;
    SnapReceiver::ResetModelPosition = [&](SnapReceiver* got) {
        EXPECT_EQ(got, r);
        // Stores whether the receiver was already taken at the moment of the call. The single true
        // at the end shows both that one snap of three reached the hook and that it came after the
        // taking.
        heldWhenCalled.push_back(got->isTaken());
    };
    r->Snap(MakeItem("Eye"), false);  // refused: no call
    r->Snap(MakeItem("Ear"), true);
    r->Snap(MakeItem("Ear"), true);  // taken: no call
    SnapReceiver::ResetModelPosition = saved;
    EXPECT_EQ(heldWhenCalled, (std::vector<bool>{true}));
}

#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "services/startup/switches/ABTest2_8_0.h"
#include "services/startup/switches/StoreButtonDataManager.h"
#include "steps/decorating/PlacingStep.h"
#include "steps/sculpting/clay/RepairSculptureUtility.h"

namespace {
// Fixed results are enough, since the test looks only at the tutorial object and not at score or
// progression.
class ScenePlacingStep : public PlacingStep {
public:
    float GetProgression() override { return 0.f; }
    int GetScore() override { return 0; }
};
}  // namespace

TEST(SnapReceiverTest, FirstEyesOnTheEyeLevelShowThePlacingStepsTutorial) {
    World world;
    GameObject* stepGo = GameObject::Create("Placing");
    auto* placing = stepGo->AddComponent<ScenePlacingStep>();
    GameObject* tutorial = GameObject::Create("EyeTutorial", stepGo->GetTransform());
    tutorial->SetActive(false);
    placing->EyeFtue = tutorial;
    auto* gm = GameObject::Create("GameManager")->AddComponent<Game::GameManager>();
    ASSERT_EQ(Game::GameManager::inst, gm);
    gm->SetCountersForTests(0, 0, 0);
    const int saved1 = StoreButtonDataManager::eyes_lvl_1;
    struct Case {
        int eyesLevel1;
        const char* tag;
        bool shown;
    };
    // The tutorial needs both the switch and the tag: the first case lacks the switch, the second
    // has the wrong tag, and only the third shows it.
    for (Case c : {Case{0, "Eye", false}, Case{1, "Ear", false}, Case{1, "Eye", true}}) {
        StoreButtonDataManager::eyes_lvl_1 = c.eyesLevel1;
        // Hidden again for each case, so that nothing carries over. The receiver is new each time
        // too, as a taken one would ignore the snap.
        tutorial->SetActive(false);
        SnapReceiver* r = Receiver(c.tag);
        r->Snap(MakeItem(c.tag), false);
        EXPECT_EQ(tutorial->IsActiveSelf(), c.shown) << c.eyesLevel1 << " " << c.tag;
    }
    StoreButtonDataManager::eyes_lvl_1 = saved1;
}

TEST(SnapReceiverTest, OnARepairVisitASnappedPartReturnsToItsStoredPose) {
    World world;
    RepairSculptureUtility::Reset();
    ASSERT_FALSE(RepairSculptureUtility::RepeatCustomerReady());  // links the store, which installs the hook
    ASSERT_TRUE(SnapReceiver::ResetModelPosition);
    SnapReceiver* r = Receiver("Ear", Vec3(0));
    // The stored part is matched by the receiver's object name, so this has to equal
    // snapReceiverName below.
    r->GetGameObject()->SetName("EarL");
    RepeatCustomerBodyData part;
    part.snapReceiverName = "EarL";
    part.snapReceiverLocalPosition = Vec3(0, 1, 0);
    part.modelLocalPosition = Vec3(0.5f, 0, 0);
    part.modelLocalScale = Vec3(2.f);
    RepeatCustomerData stored;
    stored.id = 3;
    stored.body = {part};
    RepairSculptureUtility::SculptDB().models.push_back(stored);
    const int savedSwitch = ABTest2_8_0::repair_sculpture;

    // Not a repair visit: the receiver stays.
    GameObject* ear = MakeItem("Ear");
    r->Snap(ear, true);
    EXPECT_NEAR(r->GetTransform()->GetLocalPosition().y, 0.f, 1e-5f);
    // Without the release the receiver would stay taken and the second snap would be ignored.
    r->Release();

    ABTest2_8_0::repair_sculpture = 1;
    Game::GameManager::isRepairSculptures = true;
    GameObject* ear2 = MakeItem("Ear");
    r->Snap(ear2, true);
    // No frame has run since the snap, yet the receiver already stands at its stored position, and
    // the part at its own with a scale of 2.
    EXPECT_NEAR(glm::length(r->GetTransform()->GetLocalPosition() - Vec3(0, 1, 0)), 0.f, 1e-5f);
    Transform* first = r->GetTransform()->GetChild(0);
    EXPECT_NEAR(glm::length(first->GetLocalPosition() - Vec3(0.5f, 0, 0)), 0.f, 1e-5f);
    EXPECT_NEAR(first->GetLocalScale().x, 2.f, 1e-5f);
    // The snap's blend ends on the stored pose, not on the socket's own.
    world.RunFor(0.4f);
    EXPECT_NEAR(glm::length(first->GetLocalPosition() - Vec3(0.5f, 0, 0)), 0.f, 1e-5f);
    EXPECT_NEAR(first->GetLocalScale().x, 2.f, 1e-5f);

    // The debug switch of the store turns the repair feature on by itself.
    ABTest2_8_0::repair_sculpture = 0;
    RepairSculptureUtility::DebugRepeatCustomer = true;
    EXPECT_TRUE(ABTest2_8_0::IsRepairSculpture());
    RepairSculptureUtility::DebugRepeatCustomer = false;
    EXPECT_FALSE(ABTest2_8_0::IsRepairSculpture());

    // The switch, the visit flag and the store are static, so all are put back for the tests that
    // follow.
    ABTest2_8_0::repair_sculpture = savedSwitch;
    Game::GameManager::isRepairSculptures = false;
    RepairSculptureUtility::Reset();
}
