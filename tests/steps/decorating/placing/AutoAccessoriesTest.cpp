// The automatic dressing: which socket each model takes and how it flies there.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/stage/SnapReceiver.h"
#include "steps/decorating/AutoAccessoriesStep.h"

using engine::Vec3;

namespace {

// Places tagged sockets and models in a bare world and calls the step's two static helpers
// directly. One picks a free socket for a model, the other moves a model a step nearer and returns
// true on arrival. Neither test needs a running step, but the model must be parented to its socket
// for both: that is what marks the socket as taken, and the flight ends at the parent's origin.
SnapReceiver* Socket(const char* name, const char* tag, Vec3 at) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->GetTransform()->SetPosition(at);
    auto* r = go->AddComponent<SnapReceiver>();
    r->snapTag = tag;
    return r;
}

engine::GameObject* Model(const char* tag) {
    engine::GameObject* go = engine::GameObject::Create("Model");
    go->SetTag(tag);
    return go;
}

}  // namespace

TEST(AutoAccessoriesTest, ItemsOfOneTagFillItsFreeSocketsInOrderAndTheRestStayOut) {
    engine::World world;
    std::vector<engine::Ref<SnapReceiver>> sockets = {
        engine::Ref<SnapReceiver>(Socket("Hat", "Hat", Vec3(0))),
        engine::Ref<SnapReceiver>(Socket("EyeR", "Eye", Vec3(1, 0, 0))),
        engine::Ref<SnapReceiver>(Socket("EyeL", "Eye", Vec3(-1, 0, 0)))};
    // The hat socket comes first in the list but has another tag, so the eyes take the second and
    // third entries, and a third eye gets none.
    const char* expected[] = {"EyeR", "EyeL", nullptr};
    for (const char* want : expected) {
        engine::GameObject* eye = Model("Eye");
        SnapReceiver* got = AutoAccessoriesStep::FreeReceiverFor(eye, sockets);
        if (!want) {
            EXPECT_EQ(got, nullptr) << "both eye sockets hold an eye";
            continue;
        }
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->GetGameObject()->GetName(), want);
        // Choosing a socket does not occupy it; without this parenting the next eye would be given
        // EyeR again.
        eye->GetTransform()->SetParent(got->GetTransform(), true);
    }
    EXPECT_EQ(AutoAccessoriesStep::FreeReceiverFor(Model("Horn"), sockets), nullptr)
        << "no socket of its tag";
    EXPECT_EQ(AutoAccessoriesStep::FreeReceiverFor(nullptr, sockets), nullptr);
}

TEST(AutoAccessoriesTest, AModelOneUnitAwayArrivesInFiveMovesAndSitsOnTheOrigin) {
    engine::World world;
    SnapReceiver* socket = Socket("Hat", "Hat", Vec3(0, 2, 0));
    // The socket is turned, and the hat keeps its world pose when parented, so it starts with a
    // local rotation the flight must remove.
    socket->GetTransform()->SetRotation(engine::Quat(0.7071068f, 0, 0.7071068f, 0));
    engine::GameObject* hat = Model("Hat");
    hat->GetTransform()->SetPosition(Vec3(1, 2, 0));
    hat->GetTransform()->SetParent(socket->GetTransform(), true);
    int moves = 0;
    // The arriving call ends the loop before the counter rises, so five calls count as 4. The
    // limit of 20 stops a flight that never arrives.
    while (!AutoAccessoriesStep::FlyTowards(hat->GetTransform(), socket->GetTransform()) && moves < 20)
        ++moves;
    // Four full steps of 0.2 leave 0.2; the fifth reaches it.
    EXPECT_EQ(moves, 4) << "the fifth move arrives";
    EXPECT_EQ(hat->GetTransform()->GetLocalPosition(), Vec3(0));
    // A quaternion and its negative are the same rotation, so w may be 1 or -1 when the hat is
    // aligned.
    EXPECT_FLOAT_EQ(std::abs(hat->GetTransform()->GetLocalRotation().w), 1.f);
}
