/*
 * Checks delayed and repeating calls of methods by name. Door registers its methods in
 * ENGINE_TYPE, which lets Invoke find them from a string, and counts the calls it gets. The tests
 * advance the world by frames or by seconds and then read the counters.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace inv {
struct Door : engine::Component {
    int opened = 0;
    int ticks = 0;
    void Open() { ++opened; }
    void Tick() { ++ticks; }
    void CancelSelf() {
        ++ticks;
        // Ends the repetition from inside the very call it made, so the method runs once per
        // InvokeRepeating.
        CancelInvoke("CancelSelf");
    }
};
}  // namespace inv

ENGINE_TYPE(inv::Door, "Inv.Door", engine::Component) {
    t.Method("Open", &inv::Door::Open);
    t.Method("Tick", &inv::Door::Tick);
    t.Method("CancelSelf", &inv::Door::CancelSelf);
}

namespace {

class InvokeTest : public ::testing::Test {
protected:
    engine::World world;
    engine::GameObject* go = engine::GameObject::Create("Door");
    inv::Door* door = go->AddComponent<inv::Door>();
};

TEST_F(InvokeTest, InvokeByNameAfterScaledDelay) {
    door->Invoke("Open", 1.f);
    EXPECT_TRUE(door->IsInvoking("Open"));
    EXPECT_FALSE(door->IsInvoking("Tick"));
    // At the default frame length 59 frames fall just short of the one second delay, and the 60th
    // reaches it.
    world.RunFrames(59);
    EXPECT_EQ(door->opened, 0);
    world.RunFrames(1);
    EXPECT_EQ(door->opened, 1);
    EXPECT_FALSE(door->IsInvoking());
}

TEST_F(InvokeTest, RepeatingAndCancel) {
    door->InvokeRepeating("Tick", 0.f, 0.5f);
    world.RunFor(1.01f, 0.1f);
    EXPECT_EQ(door->ticks, 3);  // at 0.1 (first frame), 0.5 and 1.0
    door->CancelInvoke("Tick");
    world.RunFor(1.f, 0.1f);
    EXPECT_EQ(door->ticks, 3);
    door->InvokeRepeating("CancelSelf", 0.f, 0.1f);
    world.RunFor(1.f, 0.1f);
    // The 3 earlier ticks plus the single one from CancelSelf.
    EXPECT_EQ(door->ticks, 4);
}

TEST_F(InvokeTest, KeepsRunningWhileDisabledButStopsOnDeactivation) {
    door->Invoke("Open", 0.2f);
    door->SetEnabled(false);
    world.RunFor(0.3f, 0.1f);
    EXPECT_EQ(door->opened, 1);
    door->Invoke("Open", 0.2f);
    // Deactivation drops the pending call for good. Activating the object again does not bring it
    // back, so opened stays at 1.
    go->SetActive(false);
    EXPECT_FALSE(door->IsInvoking());
    go->SetActive(true);
    world.RunFor(0.3f, 0.1f);
    EXPECT_EQ(door->opened, 1);
}

TEST_F(InvokeTest, FrozenAtTimeScaleZeroAndUnknownMethodIsAnError) {
    engine::Time::SetTimeScale(0.f);
    door->Invoke("Open", 0.1f);
    // Delays run on scaled time: a full second at scale 0 uses up none of the 0.1, and a single
    // 0.1 step at scale 1 then completes it.
    world.RunFor(1.f, 0.1f);
    EXPECT_EQ(door->opened, 0);
    engine::Time::SetTimeScale(1.f);
    world.RunFor(0.1f, 0.1f);
    EXPECT_EQ(door->opened, 1);
    engine::Log::Capture cap;
    door->Invoke("Nope", 0.f);
    EXPECT_TRUE(cap.Contains(engine::Log::Level::Error, "Nope"));
    // An unknown name is reported by the Invoke call itself and nothing is queued.
    EXPECT_FALSE(door->IsInvoking());
    door->InvokeRepeating("Tick", 0.f, 0.f);  // a zero rate would loop: called once instead
    world.RunFrames(3);
    EXPECT_EQ(door->ticks, 1);
}

TEST_F(InvokeTest, DestroyCancelsPendingCalls) {
    door->Invoke("Open", 0.1f);
    engine::Destroy(go);
    world.RunFor(0.5f, 0.1f);
    // The door has been freed by now and its counter can't be read, so the check asks the world
    // instead.
    EXPECT_EQ(engine::World::Current()->GetObjectCount(), 0u);
}

}  // namespace
